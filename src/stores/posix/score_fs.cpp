/*
 * Turns a score path into a descriptor of a regular file, then locks, reads and writes through
 * that descriptor. A path goes through resolve_links first, because open_regular refuses a
 * symbolic link in the last component. After try_lock succeeds, replaced tells whether the locked
 * file is still the one the name leads to. Transfers pass explicit offsets, so the descriptor's
 * own position plays no part. Writes and the folder sync go through the score_io table, while
 * reads and locks call the system directly.
 */
#include "stores/posix/score_fs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include "stores/posix/score_io.h"
#include "stores/save_layer.h"

namespace posix_store {

namespace {

constexpr int max_links = 40;

// The kernel's rule for links in sticky world-writable folders, kept in
// every folder that others may write (a class's group folder too).
bool may_follow(const struct stat& link, const std::string& dir) {
  struct stat d;
  // A folder that cannot be examined counts as one whose links must not be followed.
  if (stat(dir.c_str(), &d) != 0) return false;
  if ((d.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
  return link.st_uid == geteuid() || link.st_uid == d.st_uid;
}

}  // namespace

std::string parent_dir(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

resolved resolve_links(const std::string& path) {
  resolved r{path};
  for (int i = 0; i < max_links; ++i) {
    struct stat st;
    // A name that does not exist ends the walk with err 0, so a link to a file not yet made still
    // yields that file's path.
    if (lstat(r.target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return r;
    if (!may_follow(st, parent_dir(r.target))) {
      r.err = EACCES;
      return r;
    }
    char buf[PATH_MAX];
    ssize_t n = readlink(r.target.c_str(), buf, sizeof buf);
    // readlink cuts a long target without an error, so a full buffer is taken as a cut one.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) {
      r.err = n < 0 ? errno : ENAMETOOLONG;
      return r;
    }
    std::string to(buf, static_cast<size_t>(n));
    // A relative target counts from the link's own folder: /a/s leading to ../b/t becomes
    // /a/../b/t.
    r.target = to[0] == '/' ? to : parent_dir(r.target).append("/").append(to);
  }
  r.err = ELOOP;
  return r;
}

opened open_regular(const std::string& path, int flags) {
  opened o;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISLNK(st.st_mode)) o.err = ELOOP;
    return o;
  }
  o.fd = unique_fd(open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!o.fd.valid()) {
    o.err = errno;
  } else if (fstat(o.fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    // The name may have changed between lstat and open, so the open file itself is checked; err
    // stays 0, which means not a regular file.
    o.fd.close();
  }
  o.writable = o.fd.valid() && (flags & O_ACCMODE) != O_RDONLY;
  return o;
}

const char* reason(int err) { return err == 0 ? "not a regular file" : std::strerror(err); }

int read_start(int fd, uint8_t* data, size_t cap, size_t* size) {
  *size = 0;
  // A file longer than cap also ends with 0 and *size equal to cap.
  while (*size < cap) {
    ssize_t n = pread(fd, data + *size, cap - *size, static_cast<off_t>(*size));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    *size += static_cast<size_t>(n);
  }
  return 0;
}

// A size limit gives EFBIG once SIGXFSZ is ignored, a full disk ENOSPC.
int write_start(int fd, const uint8_t* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = score_io.pwrite(fd, data + done, n - done, static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return errno;
    // Without progress or an errno, the loop would never end.
    if (w == 0) return EIO;
    done += static_cast<size_t>(w);
  }
  return 0;
}

int try_lock(int fd, bool writable) {
  for (;;) {
    int r = 0;
    if (writable) {
      // The zeroed l_pid matters: F_OFD_SETLK refuses any other value with EINVAL.
      struct flock fl = {};
      fl.l_type = F_WRLCK;
      fl.l_whence = SEEK_SET;
      fl.l_start = static_cast<off_t>(score_save::lock_byte);
      fl.l_len = 1;
      r = fcntl(fd, F_OFD_SETLK, &fl);
      // A kernel without lock descriptions: the process's own record lock.
      if (r != 0 && errno == EINVAL) r = fcntl(fd, F_SETLK, &fl);
    } else {
      // A record lock for writing needs the file open for writing.
      r = flock(fd, LOCK_EX | LOCK_NB);
    }
    if (r == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

bool replaced(int fd, const std::string& path) {
  struct stat held, now;
  // A name that is gone or cannot be examined counts as replaced.
  if (fstat(fd, &held) != 0 || lstat(path.c_str(), &now) != 0) return true;
  return held.st_dev != now.st_dev || held.st_ino != now.st_ino;
}

void sync_dir(const std::string& dir) {
  unique_fd fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return;
  score_io.fsync(fd.get());  // some file systems cannot sync a folder; the rename is done anyway
}

const char* unshared_lock_option(const std::string& options) {
  // The added commas let an option match only whole, at either end too: "rw,nolock" becomes
  // ",rw,nolock,".
  std::string all = "," + options + ",";
  if (all.find(",nobrl,") != std::string::npos) return "nobrl";
  for (const char* local : {",nolock,", ",local_lock=all,", ",local_lock=posix,"})
    if (all.find(local) != std::string::npos) return "nolock";
  return nullptr;
}

}  // namespace posix_store
