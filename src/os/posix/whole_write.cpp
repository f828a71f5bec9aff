#include "os/whole_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool write_whole(int fd, const std::string& text) {
  // Where the text starts in a regular file: the end for a file opened to
  // append, else the file position.
  struct stat st = {};
  off_t start = -1;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    int flags = fcntl(fd, F_GETFL);
    start = flags != -1 && (flags & O_APPEND) != 0 ? st.st_size : lseek(fd, 0, SEEK_CUR);
  }
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    int err = n == 0 ? EIO : errno;
    if (done > 0 && start >= 0 && ftruncate(fd, start) == 0) lseek(fd, start, SEEK_SET);
    errno = err;
    return false;
  }
  return true;
}
