// The POSIX layer of the score file's save procedure (score_save.h): it
// defines system_score_fs() for the desktop and headless programs on Linux.
// Where the rename of a new file over the old one is safe (a local disk,
// the user's own file of one name, in a folder that is not sticky, whose
// group a new file can take), a save renames; elsewhere it writes in place.
// A symbolic link is followed only where the kernel would follow it in a
// sticky folder (in a folder others may write: the user's own link or the
// folder owner's). A new score file is readable and writable by its owner.
#pragma once

#include "stores/save_layer.h"
#include "stores/score_save.h"
