// The score store on Windows: one file, read without ever blocking (the
// lock is on a byte past its end), and saved under that lock through a
// temporary file beside it that ReplaceFileW puts in its place, or over its
// old bytes where the folder takes no new file. Binary throughout, so that a
// byte 0x1A is a byte like any other.
//
// ReplaceFileW puts a new file under the old name, so a game that was
// waiting holds the lock of a file that is gone: it checks after locking
// that the name still leads to its file, and starts again if not. A file
// that does not exist yet has nothing to lock: the first save moves its
// temporary file into place, which fails if another game got there first,
// and that game's file is then read and merged as usual.
#include "stores/windows/win_store.h"

#include <cstdio>
#include <string>
#include <vector>

#include "os/windows/wide.h"
#include "stores/windows/win_fs.h"

namespace {

std::string score_path = "hiscores.dat";
bool read_only = false;

// Another game replacing the file again and again while this one waits.
constexpr int max_attempts = 20;
// What save_once returns: done, start again, or failed once it said why.
enum class outcome { done, try_again, failed };
// Not a Windows error: no new file can take the old one's place.
constexpr unsigned long use_in_place = 0xfffffffeUL;
// Not a Windows error: the file appeared under this save.
constexpr unsigned long appeared = 0xfffffffdUL;

outcome save_failed(const std::string& why) {
  std::fprintf(stderr, "gulpniks: cannot save %s: %s\n", score_path.c_str(), why.c_str());
  return outcome::failed;
}

std::string reason(unsigned long err) {
  if (err == ERROR_BAD_FILE_TYPE) return "not a regular file";
  return win_reason(err);
}

// Writes the new bytes to a temporary file beside target, flushed, and puts
// it in target's place: over the old file (exists), or as a new name that
// must not exist yet.
unsigned long write_new(const std::wstring& target, bool exists, const uint8_t* out, size_t n) {
  std::wstring folder = folder_of(target), tmp;
  unsigned long err = 0;
  win_handle t = make_temp(folder, &tmp, &err);
  if (!t.ok()) return exists ? use_in_place : err;
  err = write_start(t.get(), out, n);
  if (err == 0 && !FlushFileBuffers(t.get())) err = GetLastError();
  t.reset();
  // Room for the old file's bytes but not for a second file.
  if (exists && (err == ERROR_DISK_FULL || err == ERROR_HANDLE_DISK_FULL)) err = use_in_place;
  if (err == 0 && exists) {
    if (!ReplaceFileW(target.c_str(), tmp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                      nullptr, nullptr)) {
      err = GetLastError();
      // A file that may be written but not deleted (a shared folder's rights).
      if (err == ERROR_ACCESS_DENIED || err == ERROR_UNABLE_TO_REMOVE_REPLACED) err = use_in_place;
    }
  } else if (err == 0 && !MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    err = GetLastError();
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS) err = appeared;
  }
  if (err != 0) DeleteFileW(tmp.c_str());
  return err;
}

// Writes over the locked file's bytes; puts the old ones back if that fails.
unsigned long write_in_place(const win_opened& f, const uint8_t* out, size_t n, const uint8_t* old,
                             size_t old_size) {
  if (!f.writable) return ERROR_ACCESS_DENIED;
  unsigned long err = write_start(f.h.get(), out, n);
  if (err == 0 && !FlushFileBuffers(f.h.get())) err = GetLastError();
  if (err != 0) {
    write_start(f.h.get(), old, old_size);
    FlushFileBuffers(f.h.get());
  }
  return err;
}

outcome save_once(size_t cap, score_update update, std::vector<uint8_t>& old,
                  std::vector<uint8_t>& out) {
  std::wstring target = full_path(to_wide(score_path));
  if (target.empty()) return save_failed("not a usable file name");
  win_opened f = open_score_file(target, true);
  if (!f.h.ok() && f.err != ERROR_FILE_NOT_FOUND) return save_failed(reason(f.err));
  if (f.h.ok()) {
    unsigned long err = lock_scores(f.h.get());
    if (err == lock_timed_out) return save_failed("another program keeps it locked");
    // Any other error (no locks on this file system): save without the lock.
    if (replaced(f.h.get(), target)) return outcome::try_again;
  }
  remove_stale_temps(folder_of(target));
  size_t old_size = 0;
  unsigned long err = f.h.ok() ? read_start(f.h.get(), old.data(), cap, &old_size) : 0;
  if (err == 0) {
    size_t n = update(f.h.ok() ? score_status::read : score_status::missing, old.data(), old_size,
                      out.data());
    if (n > 0) {
      err = write_new(target, f.h.ok(), out.data(), n);
      if (err == use_in_place) err = write_in_place(f, out.data(), n, old.data(), old_size);
    }
  }
  if (err == appeared) return outcome::try_again;
  if (err != 0) return save_failed(reason(err));
  return outcome::done;  // the handle, and with it the lock, closes here
}

}  // namespace

void plat_set_score_path(const std::string& path) { score_path = path; }
void plat_set_scores_read_only(bool on) { read_only = on; }

void win_make_scores_writable() {
  if (read_only) return;
  std::wstring target = full_path(to_wide(score_path));
  DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      (attributes & FILE_ATTRIBUTE_READONLY) == 0)
    return;
  SetFileAttributesW(target.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

score_status win_load_scores(uint8_t* data, size_t cap, size_t* size) {
  *size = 0;
  std::wstring target = full_path(to_wide(score_path));
  unsigned long err = ERROR_INVALID_NAME;
  if (!target.empty()) {
    win_opened f = open_score_file(target, false);
    if (!f.h.ok() && f.err == ERROR_FILE_NOT_FOUND) return score_status::missing;
    err = f.h.ok() ? read_start(f.h.get(), data, cap, size) : f.err;
    if (err == 0) return score_status::read;
    *size = 0;
  }
  std::fprintf(stderr, "gulpniks: cannot read %s: %s; the scores will not be saved\n",
               score_path.c_str(), reason(err).c_str());
  return score_status::unusable;
}

void win_say_if_unsaveable() {
  if (read_only) return;
  std::wstring target = full_path(to_wide(score_path));
  if (target.empty()) return;  // the load has said that this file is not saved
  std::string folder = to_utf8(folder_of(target));
  bool exists = GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (exists && open_score_file(target, true).writable) return;
  unsigned long err = 0;
  if (folder_takes_new_file(folder_of(target), &err)) return;
  if (exists)
    std::fprintf(stderr,
                 "gulpniks: %s cannot be saved: neither it nor its folder %s can be written (%s)\n",
                 score_path.c_str(), folder.c_str(), reason(err).c_str());
  else
    std::fprintf(stderr, "gulpniks: %s cannot be saved: its folder %s: %s\n", score_path.c_str(),
                 folder.c_str(), reason(err).c_str());
}

bool win_save_scores(size_t cap, score_update update) {
  if (read_only) return true;
  std::vector<uint8_t> old(cap), out(cap);
  for (int attempt = 0; attempt < max_attempts; ++attempt) {
    outcome r = save_once(cap, update, old, out);
    if (r != outcome::try_again) return r == outcome::done;
  }
  save_failed("other programs keep changing it");
  return false;
}

namespace {

class win_store : public score_store {
 public:
  score_status load(uint8_t* data, size_t cap, size_t* size) override {
    score_status status = win_load_scores(data, cap, size);
    if (status != score_status::unusable) win_say_if_unsaveable();
    return status;
  }
  bool save(size_t cap, score_update update) override { return win_save_scores(cap, update); }
  void make_writable() override { win_make_scores_writable(); }
};

}  // namespace

score_store& win_score_store() {
  static win_store store;
  return store;
}
