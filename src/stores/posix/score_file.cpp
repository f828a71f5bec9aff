// The score store of the desktop and headless hosts: one file, read without
// ever blocking, and saved under a lock, through a temporary file beside it
// or over its old bytes.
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
#include "stores/posix/score_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "stores/posix/score_fs.h"
#include "stores/posix/score_io.h"
#include "stores/posix/score_plan.h"
#include "stores/posix/score_temps.h"
#include "stores/posix/score_write.h"

score_io_calls score_io = {::pwrite, ::fsync, ::rename};

namespace {

std::string score_path = "hiscores.dat";
bool read_only = false;

// Another game replacing the file again and again while this one waits.
constexpr int max_attempts = 20;

// What save_once returns once it has said why the save failed.
constexpr int failed = 1;

int save_failed(const char* why) {
  std::fprintf(stderr, "gulpniks: cannot save %s: %s\n", score_path.c_str(), why);
  return failed;
}

// Puts out in the place of the locked file f (or of no file, f.fd -1).
int store(const std::string& target, const opened& f, const uint8_t* out, size_t n,
          const uint8_t* old, size_t old_size) {
  if (!f.fd.valid()) return write_new(target, nullptr, out, n);
  struct stat st, dir;
  if (fstat(f.fd.get(), &st) != 0) return errno;
  int err = use_in_place;
  if (stat(parent_dir(target).c_str(), &dir) == 0 &&
      choose_way(st, dir, geteuid()) == score_way::replace)
    err = write_new(target, &st, out, n);
  if (err != use_in_place) return err;
  if (!f.writable) return EACCES;
  return write_in_place(f.fd.get(), out, n, old, old_size);
}

// One save: 0 when done, try_again when the file changed under it, or
// failed once it has said why.
int save_once(size_t cap, score_update update, std::vector<uint8_t>& old,
              std::vector<uint8_t>& out) {
  resolved r = resolve_links(score_path);
  if (r.err != 0) return save_failed(reason(r.err));
  opened f = open_regular(r.target, O_RDWR);
  // A read-only file can still be locked, read and renamed over.
  if (!f.fd.valid() && f.err == EACCES) f = open_regular(r.target, O_RDONLY);
  if (!f.fd.valid() && f.err == ELOOP) return try_again;  // a link put there since
  if (!f.fd.valid() && f.err != ENOENT) return save_failed(reason(f.err));
  if (f.fd.valid()) {
    int err = lock(f.fd.get());
    if (err == lock_timed_out) {
      f.fd.close();
      return save_failed("another program keeps it locked");
    }
    // Any other error (no locks on this file system): save without the lock.
    if (replaced(f.fd.get(), r.target)) return try_again;
  }
  remove_stale_temps(parent_dir(r.target));
  size_t old_size = 0;
  int err = f.fd.valid() ? read_start(f.fd.get(), old.data(), cap, &old_size) : 0;
  if (err == 0) {
    size_t n = update(f.fd.valid() ? score_status::read : score_status::missing, old.data(),
                      old_size, out.data());
    if (n > 0) err = store(r.target, f, out.data(), n, old.data(), old_size);
  }
  f.fd.close();  // and with it the lock
  if (err == try_again) return try_again;
  if (err != 0) return save_failed(reason(err));
  return 0;
}

}  // namespace

void plat_set_score_path(const std::string& path) { score_path = path; }
void plat_set_scores_read_only(bool on) { read_only = on; }

void file_make_scores_writable() {
  if (read_only) return;
  resolved r = resolve_links(score_path);
  if (r.err != 0) return;
  opened f = open_regular(r.target, O_RDONLY);
  if (!f.fd.valid()) return;
  struct stat st;
  if (fstat(f.fd.get(), &st) == 0 && (st.st_mode & S_IWUSR) == 0 && st.st_uid == geteuid())
    fchmod(f.fd.get(), (st.st_mode & 07777) | S_IWUSR);
}

score_status file_load_scores(uint8_t* data, size_t cap, size_t* size) {
  *size = 0;
  resolved r = resolve_links(score_path);
  opened f;
  f.err = r.err;
  if (r.err == 0) f = open_regular(r.target, O_RDONLY);
  int err = f.err;
  if (!f.fd.valid() && err == ENOENT) return score_status::missing;
  if (f.fd.valid()) {
    err = read_start(f.fd.get(), data, cap, size);
    f.fd.close();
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
  if (read_only) return;
  resolved r = resolve_links(score_path);
  if (r.err != 0) return;  // the load has said that this file is not saved
  const std::string& target = r.target;
  std::string dir = parent_dir(target);
  bool exists = access(target.c_str(), F_OK) == 0;
  if (exists && access(target.c_str(), W_OK) == 0) return;
  if (access(dir.c_str(), W_OK | X_OK) == 0) return;
  int err = errno;
  if (exists)
    std::fprintf(stderr,
                 "gulpniks: %s cannot be saved: neither it nor its folder %s can be written (%s)\n",
                 score_path.c_str(), dir.c_str(), reason(err));
  else
    std::fprintf(stderr, "gulpniks: %s cannot be saved: its folder %s: %s\n", score_path.c_str(),
                 dir.c_str(), reason(err));
}

bool file_save_scores(size_t cap, score_update update) {
  if (read_only) return true;
  std::vector<uint8_t> old(cap), out(cap);
  for (int attempt = 0; attempt < max_attempts; ++attempt) {
    int r = save_once(cap, update, old, out);
    if (r != try_again) return r == 0;
  }
  save_failed("other programs keep changing it");
  return false;
}

namespace {

class file_store : public score_store {
 public:
  score_status load(uint8_t* data, size_t cap, size_t* size) override {
    score_status status = file_load_scores(data, cap, size);
    if (status != score_status::unusable) file_say_if_unsaveable();
    return status;
  }
  bool save(size_t cap, score_update update) override { return file_save_scores(cap, update); }
  void make_writable() override { file_make_scores_writable(); }
};

}  // namespace

score_store& file_score_store() {
  static file_store store;
  return store;
}
