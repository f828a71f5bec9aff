/*
 * Holds a recording's text in memory until go_live, which empties the file, writes the held text
 * and lets later text go straight through. Until then an existing file keeps its content, and one
 * made by open is removed again on destruction.
 */
#include "recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

recording_file::~recording_file() {
  if (fd_ < 0) return;
  close(fd_);
  if (made_ && !live_) unlink(path_.c_str());
}

bool recording_file::open(const std::string& path) {
  path_ = path;
  // O_EXCL tells a file made here from one already there, which the destructor must not remove.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  made_ = fd_ >= 0;
  if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  return fd_ >= 0;
}

bool recording_file::write(const std::string& text) {
  if (!live_) {
    kept_ += text;
    return true;
  }
  return put(text);
}

bool recording_file::go_live() {
  live_ = true;
  // A pipe or terminal (/dev/stdout) has nothing to empty.
  struct stat st {};
  if (fstat(fd_, &st) != 0 || (S_ISREG(st.st_mode) && ftruncate(fd_, 0) != 0)) return false;
  std::string text;
  text.swap(kept_);
  return put(text);
}

bool recording_file::put(const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, yet the caller reports one.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
