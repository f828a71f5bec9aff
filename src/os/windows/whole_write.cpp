// write_whole for Windows' C runtime, which has no fcntl: the start of the
// text in a regular file is the file position.
#include "os/whole_write.h"

#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

bool write_whole(int fd, const std::string& text) {
  struct _stat64 st = {};
  long long start = -1;
  if (_fstat64(fd, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG)
    start = _lseeki64(fd, 0, SEEK_CUR);
  size_t done = 0;
  while (done < text.size()) {
    size_t left = text.size() - done;
    unsigned chunk = left > INT_MAX ? INT_MAX : static_cast<unsigned>(left);
    int n = _write(fd, text.data() + done, chunk);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    int err = n == 0 ? EIO : errno;
    if (done > 0 && start >= 0 && _chsize_s(fd, start) == 0) _lseeki64(fd, start, SEEK_SET);
    errno = err;
    return false;
  }
  return true;
}
