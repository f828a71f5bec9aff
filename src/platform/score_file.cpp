// The score store of the desktop and headless hosts: one file, read without
// ever blocking, and replaced under a lock through a temporary file beside it.
//
// The lock is flock on the score file itself (through a symbolic link, on
// its target). It needs no extra file in the player's folder and works in a
// folder nobody may write; on NFS, Linux turns it into a record lock, which
// needs the file open for writing, so it is opened read-write when it can
// be. A rename puts a new file in the old one's place, so a game that was
// waiting holds the lock of a file that is gone: it checks after locking
// that the name still leads to its file, and starts again if not. A file
// that does not exist yet has nothing to lock: the first save links its
// temporary file into place, which fails if another game got there first,
// and that game's file is then read and merged as usual.
#include "platform/score_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/score_io.h"

score_io_calls score_io = {::pwrite, ::fsync, ::rename};

namespace {

std::string score_path = "hiscores.dat";

constexpr char temp_prefix[] = ".hiscores.";
constexpr size_t temp_prefix_len = sizeof temp_prefix - 1;
constexpr size_t temp_random_len = 6;  // mkstemp's XXXXXX
// A save takes milliseconds; a temporary file this old belongs to no live one.
constexpr time_t stale_seconds = 300;
// Waiting for the lock polls, so that a stuck holder cannot hang the quit (a
// blocking flock restarts after SIGTERM).
constexpr int lock_wait_ms = 10000;
constexpr int lock_poll_ms = 20;
// Another game replacing the file again and again while this one waits.
constexpr int max_attempts = 20;
constexpr int max_links = 40;
// Not an errno: the lock was still held by another program after lock_wait_ms.
constexpr int lock_timed_out = -1;
// Not an errno: the file appeared or changed under this save; start again.
constexpr int try_again = -2;

std::string parent_dir(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file the path leads to once symbolic links are followed (it need not
// exist): the temporary file is made beside it and renamed onto it, so the
// links stay.
std::string link_target(std::string path) {
  for (int i = 0; i < max_links; ++i) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char buf[PATH_MAX];
    ssize_t n = readlink(path.c_str(), buf, sizeof buf);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) break;
    std::string to(buf, static_cast<size_t>(n));
    path = to[0] == '/' ? to : parent_dir(path).append("/").append(to);
  }
  return path;
}

struct opened {
  int fd = -1;
  int err = 0;  // why fd is -1: an errno, or 0 for "not a regular file"
};

// Opens a regular file without blocking (opening a FIFO waits for a writer)
// and without opening anything else (a device may act on being opened).
opened open_regular(const std::string& path, int flags) {
  opened o;
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return o;
  o.fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (o.fd < 0) {
    o.err = errno;
  } else if (fstat(o.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(o.fd);
    o.fd = -1;
  }
  return o;
}

const char* reason(int err) { return err == 0 ? "not a regular file" : std::strerror(err); }

// Reads up to cap bytes from the start; 0 or an errno.
int read_start(int fd, uint8_t* data, size_t cap, size_t* size) {
  *size = 0;
  while (*size < cap) {
    ssize_t n = pread(fd, data + *size, cap - *size, static_cast<off_t>(*size));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    *size += static_cast<size_t>(n);
  }
  return 0;
}

// Writes all n bytes at offset 0; a write that stops short (a size limit
// gives EFBIG once SIGXFSZ is ignored, a full disk ENOSPC) fails. 0 or errno.
int write_start(int fd, const uint8_t* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = score_io.pwrite(fd, data + done, n - done, static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return errno;
    if (w == 0) return EIO;
    done += static_cast<size_t>(w);
  }
  return 0;
}

int lock(int fd) {
  for (int waited = 0;; waited += lock_poll_ms) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno;
    if (waited >= lock_wait_ms) return lock_timed_out;
    struct timespec pause = {0, lock_poll_ms * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

// True when the name no longer leads to the open file (renamed over).
bool replaced(int fd, const std::string& path) {
  struct stat held, now;
  if (fstat(fd, &held) != 0 || stat(path.c_str(), &now) != 0) return true;
  return held.st_dev != now.st_dev || held.st_ino != now.st_ino;
}

bool is_temp_name(const char* name) {
  if (std::strncmp(name, temp_prefix, temp_prefix_len) != 0) return false;
  const char* tail = name + temp_prefix_len;
  if (std::strlen(tail) != temp_random_len) return false;
  for (const char* p = tail; *p != '\0'; ++p)
    if (!std::isalnum(static_cast<unsigned char>(*p))) return false;
  return true;
}

// Removes the temporary files of runs killed while saving: only names that
// this store makes, only regular files, and only old ones, since a save of
// another score file in the same folder does not hold this file's lock.
void remove_stale_temps(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  time_t now = std::time(nullptr);
  while (dirent* e = readdir(d)) {
    struct stat st;
    if (!is_temp_name(e->d_name)) continue;
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (now - st.st_mtime >= stale_seconds) unlinkat(dirfd(d), e->d_name, 0);
  }
  closedir(d);
}

void sync_dir(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  score_io.fsync(fd);  // some file systems cannot sync a folder; the rename is done anyway
  close(fd);
}

mode_t new_mode(int old_fd) {
  struct stat st;
  if (old_fd >= 0 && fstat(old_fd, &st) == 0) return (st.st_mode & 07777) | S_IRUSR | S_IWUSR;
  mode_t mask = umask(0);
  umask(mask);
  return (0666 & ~mask) | S_IRUSR | S_IWUSR;
}

// Where the folder takes no new file: the new bytes over the old ones. On a
// failure the old bytes are put back as far as that is possible.
int write_in_place(const std::string& target, const uint8_t* out, size_t n, const uint8_t* old,
                   size_t old_size) {
  int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = write_start(fd, out, n);
  if (err == 0 && ftruncate(fd, static_cast<off_t>(n)) != 0) err = errno;
  if (err == 0 && score_io.fsync(fd) != 0) err = errno;
  if (err != 0) {
    write_start(fd, old, old_size);
    ftruncate(fd, static_cast<off_t>(old_size));
  } else {
    struct stat st;
    if (fstat(fd, &st) == 0 && (st.st_mode & (S_IRUSR | S_IWUSR)) != (S_IRUSR | S_IWUSR))
      fchmod(fd, (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
  }
  close(fd);
  return err;
}

// Writes out to a new file and puts it in target's place. old_fd is the
// locked old file, or -1 when there is none. 0, try_again or an errno.
int replace(const std::string& target, int old_fd, const uint8_t* out, size_t n, const uint8_t* old,
            size_t old_size) {
  std::string dir = parent_dir(target);
  std::string tmp = dir + "/" + temp_prefix + std::string(temp_random_len, 'X');
  int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    if (old_fd < 0) return err;
    return write_in_place(target, out, n, old, old_size);
  }
  fchmod(fd, new_mode(old_fd));
  int err = write_start(fd, out, n);
  if (err == 0 && score_io.fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  bool renamed = false;
  if (err == 0 && old_fd >= 0) {
    renamed = score_io.rename(tmp.c_str(), target.c_str()) == 0;
    if (!renamed) err = errno;
  } else if (err == 0 && link(tmp.c_str(), target.c_str()) != 0) {
    // link, unlike rename, fails when another game has made the file meanwhile.
    err = errno == EEXIST ? try_again : errno;
    // No hard links here. ENOTSUP and EOPNOTSUPP are one value on Linux only.
    // NOLINTNEXTLINE(misc-redundant-expression)
    if (err == EPERM || err == ENOTSUP || err == EOPNOTSUPP) {
      renamed = score_io.rename(tmp.c_str(), target.c_str()) == 0;
      err = renamed ? 0 : errno;
    }
  }
  if (!renamed) unlink(tmp.c_str());  // a failure, or the second name after a link
  if (err == 0) sync_dir(dir);
  return err;
}

bool save_failed(const char* why) {
  std::fprintf(stderr, "gulpniks: cannot save %s: %s\n", score_path.c_str(), why);
  return false;
}

}  // namespace

void plat_set_score_path(const std::string& path) { score_path = path; }

void plat_make_scores_writable() {
  opened f = open_regular(score_path, O_RDONLY);
  if (f.fd < 0) return;
  struct stat st;
  if (fstat(f.fd, &st) == 0 && (st.st_mode & S_IWUSR) == 0)
    fchmod(f.fd, (st.st_mode & 07777) | S_IWUSR);
  close(f.fd);
}

score_status file_load_scores(uint8_t* data, size_t cap, size_t* size) {
  *size = 0;
  opened f = open_regular(score_path, O_RDONLY);
  int err = f.err;
  if (f.fd < 0 && err == ENOENT) return score_status::missing;
  if (f.fd >= 0) {
    err = read_start(f.fd, data, cap, size);
    close(f.fd);
    if (err == 0) return score_status::read;
    *size = 0;
  }
  std::fprintf(stderr, "gulpniks: cannot read %s: %s; the scores will not be saved\n",
               score_path.c_str(), reason(err));
  return score_status::unusable;
}

// A save needs a folder that takes a new file, or a file it can write in
// place; the first the access check finds missing is said.
void file_say_if_unsaveable() {
  std::string target = link_target(score_path);
  std::string dir = parent_dir(target);
  bool exists = access(target.c_str(), F_OK) == 0;
  if (exists && access(target.c_str(), W_OK) == 0) return;
  if (access(dir.c_str(), W_OK | X_OK) == 0) return;
  int err = errno;
  if (exists)
    std::fprintf(
        stderr,
        "gulpniks: %s cannot be saved at quit: neither it nor its folder %s can be written (%s)\n",
        score_path.c_str(), dir.c_str(), std::strerror(err));
  else
    std::fprintf(stderr, "gulpniks: %s cannot be saved at quit: its folder %s: %s\n",
                 score_path.c_str(), dir.c_str(), std::strerror(err));
}

bool file_save_scores(size_t cap, score_update update) {
  std::string target = link_target(score_path);
  std::vector<uint8_t> old(cap), out(cap);
  for (int attempt = 0; attempt < max_attempts; ++attempt) {
    opened f = open_regular(target, O_RDWR);
    // A read-only file can still be locked, read and renamed over.
    if (f.fd < 0 && f.err == EACCES) f = open_regular(target, O_RDONLY);
    if (f.fd < 0 && f.err != ENOENT) return save_failed(reason(f.err));
    if (f.fd >= 0) {
      int err = lock(f.fd);
      if (err == lock_timed_out) {
        close(f.fd);
        return save_failed("another program keeps it locked");
      }
      // Any other error (no locks on this file system): save without the lock.
      if (replaced(f.fd, target)) {
        close(f.fd);
        continue;
      }
    }
    remove_stale_temps(parent_dir(target));
    size_t old_size = 0;
    if (f.fd >= 0) {
      int err = read_start(f.fd, old.data(), cap, &old_size);
      if (err != 0) {
        close(f.fd);
        return save_failed(reason(err));
      }
    }
    size_t n = update(f.fd >= 0 ? score_status::read : score_status::missing, old.data(), old_size,
                      out.data());
    int err = replace(target, f.fd, out.data(), n, old.data(), old_size);
    if (f.fd >= 0) close(f.fd);  // and with it the lock
    if (err == try_again) continue;
    if (err != 0) return save_failed(reason(err));
    return true;
  }
  return save_failed("other programs keep changing it");
}
