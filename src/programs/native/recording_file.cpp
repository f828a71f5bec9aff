#include "recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/whole_write.h"

namespace {

#ifdef _WIN32
// Binary, so that a line ends in LF alone; Windows has no controlling
// terminal and no exec to close the file on.
constexpr int open_flags = O_BINARY;
#else
constexpr int open_flags = O_NOCTTY | O_CLOEXEC;
#endif

}  // namespace

recording_file::~recording_file() {
  if (!fd_.valid()) return;
  // Closed first: Windows removes no open file.
  fd_.close();
  if (made_ && !live_) unlink(path_.c_str());
}

bool recording_file::open(const std::string& path) {
  path_ = path;
  // errno is read before the old descriptor's close can change it.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | open_flags, 0666);
  bool exists = fd < 0 && errno == EEXIST;
  fd_ = unique_fd(fd);
  made_ = fd_.valid();
  if (exists) fd_ = unique_fd(::open(path.c_str(), O_WRONLY | open_flags));
  if (!fd_.valid()) return false;
  // A pipe or device leaves no file behind: it is written from the first
  // line on, so that one that takes nothing (/dev/full, a pipe without a
  // reader) stops the program before it starts.
  struct stat st = {};
  if (fstat(fd_.get(), &st) == 0 && !S_ISREG(st.st_mode)) live_ = true;
  return true;
}

bool recording_file::add(const std::string& text) {
  if (!live_) {
    kept_ += text;
    return true;
  }
  return put(text);
}

bool recording_file::go_live() {
  live_ = true;
  // A pipe or terminal (/dev/stdout) has nothing to empty.
  struct stat st = {};
  if (fstat(fd_.get(), &st) != 0 || (S_ISREG(st.st_mode) && ftruncate(fd_.get(), 0) != 0))
    return false;
  std::string text;
  text.swap(kept_);
  return put(text);
}

bool recording_file::put(const std::string& text) { return write_whole(fd_.get(), text); }
