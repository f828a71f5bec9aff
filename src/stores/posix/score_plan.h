// Whether a save may put a new file in the old one's place or must write
// over the old bytes: a new file would lose what the old one has and this
// user cannot give it.
#pragma once

#include <sys/stat.h>

namespace posix_store {

enum class score_way { replace, in_place };

// old: the score file; dir: its folder; uid: the user saving.
score_way choose_way(const struct stat& old, const struct stat& dir, uid_t uid);

}  // namespace posix_store
