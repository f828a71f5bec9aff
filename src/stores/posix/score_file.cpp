// The POSIX layer under the score file's save procedure (score_save.h).
//
// The lock is a record lock on one byte far past the end of the score file
// (through a symbolic link, on its target): the kind of lock that NFS and
// SMB carry to the other machines and that Wine's Windows games take too.
// On a local disk a save renames a new file over the old one, so a game
// that was waiting holds the lock of a file that is gone: it checks after
// locking that the name still leads to its file, and starts again if not.
// On a network file system a client may answer that check from its cache,
// so there the file is written in place and keeps its lock. A file that
// does not exist yet has nothing to lock: the first save links its
// temporary file into place, which fails if another game got there first,
// and that game's file is then read and merged as usual.
#include "stores/posix/score_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "stores/posix/score_fs.h"
#include "stores/posix/score_io.h"
#include "stores/posix/score_plan.h"
#include "stores/posix/score_temps.h"
#include "stores/posix/score_write.h"

namespace posix_store {

score_io_calls score_io = {::pwrite, ::fsync, ::rename};

using score_save::fs_kind;
using score_save::fs_status;

namespace {

fs_status from_errno(int err) {
  fs_kind kind = fs_kind::failed;
  switch (err) {
    case 0:
      return {};
    case ENOENT:
    case ENOTDIR:
      kind = fs_kind::missing;
      break;
    case EEXIST:
      kind = fs_kind::exists;
      break;
    case EAGAIN:
    case EACCES:
      kind = fs_kind::busy;
      break;  // only from lock calls
    case ESTALE:
      kind = fs_kind::stale;
      break;
    case ENOSPC:
    case EDQUOT:
      kind = fs_kind::no_room;
      break;
    case ENOLCK:
    case EINVAL:
    case EOPNOTSUPP:
    case ENOSYS:
      kind = fs_kind::no_locks;
      break;
    default:
      break;
  }
  return {kind, err};
}

// An errno of an open, read or write (where EACCES is no busy lock).
fs_status from_io_errno(int err) {
  if (err == EACCES || err == EPERM || err == EROFS) return {fs_kind::denied, err};
  if (err == ELOOP) return {fs_kind::link_refused, err};
  fs_status st = from_errno(err);
  if (st.kind == fs_kind::busy || st.kind == fs_kind::no_locks) st.kind = fs_kind::failed;
  return st;
}

// File systems that other machines share (statfs's f_type).
bool network_type(long type) {
  switch (static_cast<unsigned long>(type)) {
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x00C36400:  // Ceph
    case 0x01021997:  // 9P
    case 0x5346414F:  // AFS
    case 0x6B414653:  // kAFS
    case 0x73757245:  // Coda
    case 0x65735546:  // FUSE (sshfs and the like)
    case 0x7461636F:  // OCFS2
    case 0x01161970:  // GFS2
    case 0x0BD00BD0:  // Lustre
      return true;
    default:
      return false;
  }
}

// A hidden file beside target: ".NAME" and the suffix.
std::string side_name(const std::string& target, const std::string& suffix) {
  std::string dir = parent_dir(target);
  std::string base =
      target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
  return dir + "/." + base + suffix;
}

std::string copy_name(const std::string& target) { return side_name(target, ".saving"); }

// SMB's byte locks live in the server's handle of the file (statfs's f_type).
bool smb_type(long type) {
  switch (static_cast<unsigned long>(type)) {
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
      return true;
    default:
      return false;
  }
}

std::string host_name() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "unknown";
  return name;
}

std::string boot_id() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  in >> id;
  return id;
}

// The owner's words: "host NAME boot ID pid N".
std::string owner_field(const std::string& owner, const std::string& key) {
  std::istringstream in(owner);
  std::string word, value;
  while (in >> word) {
    if (word == key && in >> value) return value;
  }
  return "";
}

// The mount's options as /proc/self/mountinfo gives them ("" when unknown):
// the per-mount ones and the file system's own, one string.
std::string mount_options(dev_t dev) {
  std::ifstream in("/proc/self/mountinfo");
  std::string line;
  std::string want = std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string id, parent, devno, root, point, opts, field;
    f >> id >> parent >> devno >> root >> point >> opts;
    if (devno != want) continue;
    while (f >> field && field != "-") {
    }
    std::string type, source, super;
    f >> type >> source >> super;
    return opts.append(",").append(super);
  }
  return "";
}

// Whether everyone who may write the score file may write the copy too.
bool shares_rights(const struct stat& copy, const struct stat& score) {
  if ((score.st_mode & S_IWOTH) != 0) return (copy.st_mode & S_IWOTH) != 0;
  if ((score.st_mode & S_IWGRP) != 0 &&
      ((copy.st_mode & S_IWGRP) == 0 || copy.st_gid != score.st_gid) &&
      (copy.st_mode & S_IWOTH) == 0)
    return false;
  // The owner's write: the owner's copy, or one all may write.
  return copy.st_uid == score.st_uid || (copy.st_mode & S_IWOTH) != 0 ||
         (score.st_mode & S_IWUSR) == 0;
}

class posix_file : public score_save::fs_file {
 public:
  posix_file(unique_fd fd, bool writable) : fd_(std::move(fd)), writable_(writable) {}
  bool writable() const override { return writable_; }
  fs_status try_lock() override { return from_errno(posix_store::try_lock(fd_.get(), writable_)); }
  fs_status read(uint8_t* data, size_t cap, size_t* size) override {
    return from_io_errno(read_start(fd_.get(), data, cap, size));
  }
  fs_status write_over(const uint8_t* data, size_t n) override {
    return from_io_errno(posix_store::write_over(fd_.get(), data, n));
  }
  bool renamed_away(const std::string& target) override {
    struct statfs sf;
    // A network client may answer from its cache; files there are never renamed over.
    if (fstatfs(fd_.get(), &sf) == 0 && network_type(static_cast<long>(sf.f_type))) return false;
    return replaced(fd_.get(), target);
  }
  int fd() const { return fd_.get(); }

 private:
  unique_fd fd_;
  bool writable_;
};

class posix_fs : public score_save::score_fs {
 public:
  fs_status resolve(const std::string& path, std::string* target) override {
    resolved r = resolve_links(path);
    *target = r.target;
    if (r.err == EACCES) return {fs_kind::link_refused, EACCES};
    return from_io_errno(r.err);
  }

  std::unique_ptr<score_save::fs_file> open(const std::string& target, bool write,
                                            fs_status* status) override {
    opened f = open_regular(target, write ? O_RDWR : O_RDONLY);
    // A read-only file can still be locked, read and renamed over.
    if (write && !f.fd.valid() && (f.err == EACCES || f.err == EROFS))
      f = open_regular(target, O_RDONLY);
    if (!f.fd.valid()) {
      *status = f.err == 0       ? fs_status{fs_kind::not_regular, 0}
                : f.err == ELOOP ? fs_status{fs_kind::stale, ELOOP}
                                 // a link put there since: again
                                 : from_io_errno(f.err);
      return nullptr;
    }
    *status = {};
    return std::make_unique<posix_file>(std::move(f.fd), f.writable);
  }

  score_save::save_way way(score_save::fs_file& f, const std::string& target) override {
    auto& pf = static_cast<posix_file&>(f);
    struct stat st, dir;
    struct statfs sf;
    if (fstat(pf.fd(), &st) != 0 || stat(parent_dir(target).c_str(), &dir) != 0)
      return score_save::save_way::in_place;
    if (fstatfs(pf.fd(), &sf) == 0 && network_type(static_cast<long>(sf.f_type)))
      return score_save::save_way::in_place;
    return choose_way(st, dir, geteuid()) == score_way::replace ? score_save::save_way::replace
                                                                : score_save::save_way::in_place;
  }

  fs_status put_new(const std::string& target, score_save::fs_file* f, const uint8_t* data,
                    size_t n) override {
    struct stat st;
    if (f != nullptr && fstat(static_cast<posix_file*>(f)->fd(), &st) != 0)
      return from_io_errno(errno);
    int err = 0;
    switch (write_new(target, f != nullptr ? &st : nullptr, data, n, &err)) {
      case put_result::done:
        return {};
      case put_result::appeared:
        return {fs_kind::exists, EEXIST};
      case put_result::use_in_place:
        return {fs_kind::denied, 0};
      case put_result::failed:
        break;
    }
    return from_io_errno(err);
  }

  void remove_stale_temps(const std::string& target) override {
    posix_store::remove_stale_temps(parent_dir(target));
  }

  // A copy that another saver of the file could not empty would outlive
  // the saves after it: the copy must let write whoever may write the file.
  fs_status write_copy(const std::string& target, const uint8_t* data, size_t n) override {
    std::string name = copy_name(target);
    unique_fd fd(
        ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!fd.valid()) return from_io_errno(errno);
    struct stat st, score;
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {fs_kind::not_regular, 0};
    if (stat(target.c_str(), &score) != 0) return from_io_errno(errno);
    if (st.st_uid == geteuid()) {
      if (st.st_gid != score.st_gid) fchown(fd.get(), static_cast<uid_t>(-1), score.st_gid);
      fchmod(fd.get(), (score.st_mode & 0666) | S_IRUSR | S_IWUSR);
      fstat(fd.get(), &st);
    }
    if (!shares_rights(st, score)) {
      if (st.st_uid == geteuid()) unlink(name.c_str());
      return {fs_kind::denied, 0};
    }
    return from_io_errno(posix_store::write_over(fd.get(), data, n));
  }

  fs_status read_copy(const std::string& target, uint8_t* data, size_t cap, size_t* size) override {
    *size = 0;
    // Looked at first: most of the time there is no copy, or an empty one,
    // and an open on a share is a request that may wait for other clients.
    struct stat st;
    if (lstat(copy_name(target).c_str(), &st) != 0) return from_io_errno(errno);
    if (S_ISREG(st.st_mode) && st.st_size == 0) return {};
    opened f = open_regular(copy_name(target), O_RDONLY);
    if (!f.fd.valid())
      return f.err == 0 ? fs_status{fs_kind::not_regular, 0} : from_io_errno(f.err);
    return from_io_errno(read_start(f.fd.get(), data, cap, size));
  }

  void clear_copy(const std::string& target) override {
    std::string name = copy_name(target);
    if (unlink(name.c_str()) == 0 || errno == ENOENT) return;
    // A folder that lets this user write the copy but not remove it.
    opened f = open_regular(name, O_WRONLY);
    if (f.fd.valid() && ftruncate(f.fd.get(), 0) == 0) score_io.fsync(f.fd.get());
  }

  bool copy_needed(const std::string& target) override { return !needs_lock_file(target); }

  fs_status folder_takes_files(const std::string& target) override {
    if (access(parent_dir(target).c_str(), W_OK | X_OK) == 0) return {};
    return from_io_errno(errno);
  }

  std::string folder_name(const std::string& target) override { return parent_dir(target); }

  std::string lock_note(const std::string& target) override {
    struct stat st;
    struct statfs sf;
    if (stat(target.c_str(), &st) != 0 && stat(parent_dir(target).c_str(), &st) != 0) return "";
    if (statfs(parent_dir(target).c_str(), &sf) != 0 || !network_type(static_cast<long>(sf.f_type)))
      return "";
    const char* which = unshared_lock_option(mount_options(st.st_dev));
    if (which == nullptr) return "";
    if (smb_type(static_cast<long>(sf.f_type)))
      return std::string("the share is mounted with ") + which +
             ", so other machines do not see byte locks; this game locks the file with a lock "
             "folder beside it instead, which every machine sees";
    return std::string("the share is mounted with ") + which +
           ", so other machines do not see this game's lock: games saving at the same time on "
           "other machines can lose each other's names";
  }

  void make_writable(const std::string& target) override {
    opened f = open_regular(target, O_RDONLY);
    if (!f.fd.valid()) return;
    struct stat st;
    if (fstat(f.fd.get(), &st) == 0 && (st.st_mode & S_IWUSR) == 0 && st.st_uid == geteuid())
      fchmod(f.fd.get(), (st.st_mode & 07777) | S_IWUSR);
  }

  bool on_network(const std::string& target) override {
    struct statfs sf;
    return statfs(parent_dir(target).c_str(), &sf) == 0 &&
           network_type(static_cast<long>(sf.f_type));
  }

  bool needs_lock_file(const std::string& target) override {
    struct statfs sf;
    return statfs(parent_dir(target).c_str(), &sf) == 0 && smb_type(static_cast<long>(sf.f_type));
  }

  fs_status make_lock(const std::string& target, const std::string& text) override {
    std::string dir = side_name(target, ".lock");
    if (mkdir(dir.c_str(), 0755) != 0) return from_io_errno(errno);
    if (mkdir((dir + "/" + text).c_str(), 0755) == 0) return {};
    int err = errno;
    rmdir(dir.c_str());
    return from_io_errno(err);
  }

  fs_status read_lock(const std::string& target, const std::string& suffix,
                      std::string* text) override {
    text->clear();
    std::string dir = side_name(target, suffix);
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return from_io_errno(errno);
    while (struct dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") {
        *text = name;
        break;
      }
    }
    closedir(d);
    return {};
  }

  fs_status relabel_lock(const std::string& target, const std::string& from,
                         const std::string& to) override {
    std::string dir = side_name(target, ".lock") + "/";
    if (rename((dir + from).c_str(), (dir + to).c_str()) != 0) return from_io_errno(errno);
    return {};
  }

  // A rename that never replaces: renameat2's, else a plain one, which
  // moves no folder over one that holds an entry.
  fs_status move_lock(const std::string& target, const std::string& from,
                      const std::string& to) override {
    std::string a = side_name(target, from), b = side_name(target, to);
    if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return from_io_errno(errno);
    struct stat st;
    if (lstat(b.c_str(), &st) == 0) return {fs_kind::exists, EEXIST};
    if (rename(a.c_str(), b.c_str()) == 0) return {};
    if (errno == ENOTEMPTY) return {fs_kind::exists, errno};
    return from_io_errno(errno);
  }

  void remove_lock(const std::string& target, const std::string& suffix) override {
    std::string dir = side_name(target, suffix);
    std::string text;
    while (read_lock(target, suffix, &text).ok() && !text.empty()) {
      std::string entry = dir;
      entry.append("/").append(text);
      if (rmdir(entry.c_str()) != 0) break;
    }
    rmdir(dir.c_str());
  }

  std::string owner() override {
    return "host " + host_name() + " boot " + boot_id() + " pid " + std::to_string(getpid());
  }

  bool owner_gone(const std::string& owner) override {
    std::string boot = owner_field(owner, "boot"), pid = owner_field(owner, "pid");
    if (owner_field(owner, "host") != host_name() || boot.empty() || boot != boot_id() ||
        pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid.size() > 9)
      return false;
    pid_t p = static_cast<pid_t>(std::stol(pid));
    return p > 0 && kill(p, 0) != 0 && errno == ESRCH;
  }

  uint64_t random_token() override {
    uint64_t v = 0;
    if (getrandom(&v, sizeof v, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof v)) {
      struct timespec t;
      clock_gettime(CLOCK_REALTIME, &t);
      v = (static_cast<uint64_t>(t.tv_nsec) << 32) ^ static_cast<uint64_t>(t.tv_sec) ^
          static_cast<uint64_t>(getpid());
    }
    return v;
  }

  std::string describe(fs_status st) override {
    if (st.kind == fs_kind::not_regular) return "not a regular file";
    if (st.kind == fs_kind::no_room && st.code == 0) return "no room left on the disk";
    if (st.kind == fs_kind::stale && st.code == ESTALE)
      return "the network share lost it (Stale file handle)";
    if (st.code != 0) return std::strerror(static_cast<int>(st.code));
    if (st.kind == fs_kind::denied) return std::strerror(EACCES);
    return "unknown failure";
  }

  void sleep_ms(int ms) override {
    struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
  }

  int64_t now_ms() override {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
  }
};

}  // namespace

}  // namespace posix_store

score_save::score_fs& system_score_fs() {
  static posix_store::posix_fs fs;
  return fs;
}
