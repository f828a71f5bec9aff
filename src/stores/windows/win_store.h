// The score file on Windows, the score store of the Windows program:
// hiscores.dat in the current folder unless --scores names another (the
// program chooses where the window's scores live: scores_place.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/score_store.h"

// Names the score file.
void plat_set_score_path(const std::string& path);

// From now on (on) the score file is only read: nothing is made writable,
// and a save writes nothing and succeeds.
void plat_set_scores_read_only(bool on);

// The score file as the store in use: a load that found a usable file (or
// none) also says at once whether the save at quit can work
// (win_say_if_unsaveable).
score_store& win_score_store();

// Clears the read-only mark of a score file that has it (copied from a CD,
// or marked by a careful hand). Silent; nothing while read-only.
void win_make_scores_writable();

// Reads the score file as plat_load_scores describes, in binary: missing
// when there is no file, unusable when it cannot be read or is no plain
// file (a folder, a device). Never waits for another game's lock.
score_status win_load_scores(uint8_t* data, size_t cap, size_t* size);

// Saves as plat_save_scores describes. Holding the exclusive lock, so that
// games saving to the same file at once take turns, it reads the file as it
// is now, calls update once and writes what update returned; nothing at
// all when update returns 0. A new file is written beside the old one,
// flushed and put in its place with ReplaceFileW; the old file is written
// over in place where no new one can take its place (a folder that takes
// none, a share's rights that allow writing but not deleting, a full
// disk). Removes temporary files that killed runs left beside it. On
// failure no temporary file is left and the file is as it was.
bool win_save_scores(size_t cap, score_update update);

// Says on standard error, in one line, when the save at quit cannot work as
// things stand. Silent otherwise.
void win_say_if_unsaveable();
