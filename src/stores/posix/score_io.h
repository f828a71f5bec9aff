// The system calls with which the score store writes the file, as a table
// that a test replaces to make a save fail (or stop) at a chosen point: after
// some bytes, at the sync, at the rename. The program never changes it.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace posix_store {

struct score_io_calls {
  ssize_t (*pwrite)(int fd, const void* buf, size_t n, off_t at);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
};

extern score_io_calls score_io;

}  // namespace posix_store
