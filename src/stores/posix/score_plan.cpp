#include "stores/posix/score_plan.h"

namespace posix_store {

score_way choose_way(const struct stat& old, const struct stat& dir, uid_t uid) {
  // Another user's file: a new one would be the saver's, and in a sticky
  // folder the rename is refused anyway.
  if (old.st_uid != uid) return score_way::in_place;
  // A shared folder: a file there is the others' too.
  if ((dir.st_mode & S_ISVTX) != 0) return score_way::in_place;
  // A new file would leave the other names with the old bytes.
  if (old.st_nlink > 1) return score_way::in_place;
  return score_way::replace;
}

}  // namespace posix_store
