// Holding the score file's save lock from a test, as another game saving
// would: a record lock on the save's byte, through a descriptor open for
// writing, held until that descriptor is closed.
#pragma once

#include <fcntl.h>

#include "stores/save_layer.h"

inline bool hold_score_lock(int fd) {
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(score_save::lock_byte);
  fl.l_len = 1;
  return fcntl(fd, F_OFD_SETLKW, &fl) == 0;
}
