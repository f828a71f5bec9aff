// The score file, the score store of the desktop and headless hosts (and the
// default of every host): plat_load_scores and plat_save_scores on a file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

score_status file_load_scores(uint8_t* data, size_t cap, size_t* size);
bool file_save_scores(size_t cap, score_update update);
// Says on standard error, in one line, when the save at quit cannot work as
// things stand: the file's folder is missing or takes no new file, and the
// file is not there or cannot be written in place. Silent otherwise.
void file_say_if_unsaveable();
