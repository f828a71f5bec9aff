// The score file, the score store of the desktop and headless programs:
// hiscores.dat in the current folder unless --scores names another.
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
// (file_say_if_unsaveable), rather than only at quit, after a whole game.
score_store& file_score_store();

// Gives a score file of this user's that can be read but lacks its owner's
// write permission that permission. Silent; a missing, unreadable or
// irregular file is left as it is, and so is every file while read-only.
void file_make_scores_writable();

// Reads the score file as plat_load_scores describes: only a regular file
// is read, a FIFO or device is not even read from. missing: there is no
// file; unusable: it exists but cannot be read or is no regular file.
score_status file_load_scores(uint8_t* data, size_t cap, size_t* size);

// Saves as plat_save_scores describes. Holding the file's exclusive lock, so
// that games saving to the same file at once take turns, it reads the file
// as it is now, calls update once and writes what update returned. A new
// file is written beside the old one (beside the target of a symbolic link,
// which stays a link), synced and renamed over it, then the folder synced;
// it takes the old file's group and mode. The old file is written over in
// place, under the lock, where a new one cannot take its place: it is
// another user's, has other names (hard links), lies in a sticky folder,
// has a group this user cannot give a new file, or no new file can be made
// or filled (a folder that takes none, a full disk). A symbolic link is
// followed only where the kernel would follow it (in a sticky folder others
// may write: the user's own or the folder owner's). Removes temporary files
// that killed runs left beside it. A new score file is readable and
// writable by its owner. On failure no temporary file is left, and the file
// is as it was (but see the README on a failed write in place).
bool file_save_scores(size_t cap, score_update update);

// Says on standard error, in one line, when the save at quit cannot work as
// things stand: the file's folder is missing or takes no new file, and the
// file is not there or cannot be written in place. Silent otherwise.
void file_say_if_unsaveable();
