// The score file, the score store of the desktop and headless hosts (and the
// default of every host): plat_load_scores and plat_save_scores on a file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

score_status file_load_scores(uint8_t* data, size_t cap, size_t* size);
bool file_save_scores(size_t cap, score_update update);
