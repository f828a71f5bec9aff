// The page's score store: the Hall of Fame in the page's own storage.
#pragma once

#include "platform/score_store.h"

score_store& page_score_store();
