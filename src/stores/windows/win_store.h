// The Windows layer of the score file's save procedure (score_save.h): it
// defines system_score_fs() for the Windows program. Binary throughout, so
// that a byte 0x1A is a byte like any other. A save always writes the old
// file over in place, under the lock, with the repair copy: a file others
// hold open (a reading game, a virus scanner) cannot be renamed over, and
// ReplaceFileW leaves a moment without any file, which another game would
// take for a first start. The first save of a file moves a new file into
// place, which fails if another game made it first.
#pragma once

#include "stores/save_layer.h"
#include "stores/score_save.h"
