/*
 * Carries out the score store's file operations on Windows, turning paths from UTF-8 to wide text
 * and error codes into the kinds that callers decide by. A local score file is guarded by a byte
 * lock on its open handle. On a network drive the lock is a hidden folder whose single entry
 * carries the holder's text, and share_lock takes, renews, moves and removes it through the
 * methods here. An existing score file is overwritten in place, while a new one is written under a
 * temporary name and then moved. The one shared object keeps no state between calls.
 */
#include "stores/windows/win_store.h"

#include <random>
#include <string>

#include "os/windows/wide.h"
#include "stores/windows/win_fs.h"

namespace win_store {

using score_save::fs_kind;
using score_save::fs_status;

namespace {

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The Windows code travels along with the kind, so that describe can still give the system's own
// words for it.
fs_status from_error(unsigned long err) {
  fs_kind kind = fs_kind::failed;
  switch (err) {
    case 0:
      return {};
    case ERROR_FILE_NOT_FOUND:
    // A missing folder and a missing file are one kind; share_lock takes it, when reading a lock,
    // as one just let go.
    case ERROR_PATH_NOT_FOUND:
      kind = fs_kind::missing;
      break;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      kind = fs_kind::exists;
      break;
    case ERROR_LOCK_VIOLATION:
    case ERROR_IO_PENDING:
      kind = fs_kind::busy;
      break;
    // A file held for a moment without sharing (a virus scanner), a
    // network name gone for a moment: open it again.
    case ERROR_SHARING_VIOLATION:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
      kind = fs_kind::stale;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      kind = fs_kind::no_room;
      break;
    // These codes map to no_locks whichever call gave them, not only a lock call.
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      kind = fs_kind::no_locks;
      break;
    // open_score_file sets this code itself for what is not a plain file.
    case ERROR_BAD_FILE_TYPE:
      kind = fs_kind::not_regular;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      kind = fs_kind::denied;
      break;
    default:
      break;
  }
  return {kind, static_cast<long>(err)};
}

// A hidden file beside target: ".NAME" and the suffix.
std::wstring side_name(const std::wstring& target, const std::string& suffix) {
  std::wstring folder = folder_of(target);
  // The added 1 skips the separator, so folder_of must return the folder without one at its end.
  // With C:\g\hiscores.dat and .lock this gives C:\g\.hiscores.dat.lock.
  return folder + L"\\." + target.substr(folder.size() + 1) + to_wide(suffix);
}

std::wstring copy_name(const std::wstring& target) { return side_name(target, ".saving"); }

std::string computer_name() {
  wchar_t name[256];
  DWORD n = 256;
  // On success n is the length without the terminator, which is what the string below needs.
  if (!GetComputerNameExW(ComputerNameDnsHostname, name, &n)) return "unknown";
  return to_utf8(std::wstring(name, n));
}

// Flushes to the disk all that was written through h.
unsigned long flushed(HANDLE h, unsigned long err) {
  // An earlier error passes through unflushed, so the caller learns the first thing that went
  // wrong.
  if (err == 0 && !FlushFileBuffers(h)) return GetLastError();
  return err;
}

// Owns the open score file's handle. The byte lock from try_lock belongs to that handle, so the
// object has to live as long as the lock is needed.
class win_file : public score_save::fs_file {
 public:
  win_file(win_handle h, bool writable) : h_(std::move(h)), writable_(writable) {}
  bool writable() const override { return writable_; }
  fs_status try_lock() override { return from_error(try_lock_scores(h_.get())); }
  fs_status read(uint8_t* data, size_t cap, size_t* size) override {
    return from_error(read_start(h_.get(), data, cap, size));
  }
  // The old bytes are overwritten where they stand, so a stop halfway can leave old and new ones
  // mixed. Success is reported only after the flush.
  fs_status write_over(const uint8_t* data, size_t n) override {
    return from_error(flushed(h_.get(), write_start(h_.get(), data, n)));
  }
  bool renamed_away(const std::string& target) override {
    return replaced(h_.get(), to_wide(target));
  }

 private:
  win_handle h_;
  bool writable_;
};

class win_fs : public score_save::score_fs {
 public:
  fs_status resolve(const std::string& path, std::string* target) override {
    std::wstring full = full_path(to_wide(path));
    if (full.empty()) return {fs_kind::failed, ERROR_INVALID_NAME};
    *target = to_utf8(full);
    return {};
  }

  std::unique_ptr<score_save::fs_file> open(const std::string& target, bool write,
                                            fs_status* status) override {
    win_opened f = open_score_file(to_wide(target), write);
    *status = from_error(f.err);
    // Success does not promise write access: a file that could only be opened for reading comes
    // back with an ok status and writable() false.
    if (!f.h.ok()) return nullptr;
    return std::make_unique<win_file>(std::move(f.h), f.writable);
  }

  // Writing in place keeps the file's identity, so other games' open handles and their byte locks
  // still refer to the same file.
  score_save::save_way way(score_save::fs_file&, const std::string&) override {
    return score_save::save_way::in_place;
  }

  fs_status put_new(const std::string& target, score_save::fs_file* f, const uint8_t* data,
                    size_t n) override {
    if (f != nullptr) return {fs_kind::denied, 0};  // in place only
    std::wstring wide = to_wide(target), tmp;
    unsigned long err = 0;
    win_handle t = make_temp(folder_of(wide), &tmp, &err);
    if (!t.ok()) return from_error(err);
    err = flushed(t.get(), write_start(t.get(), data, n));
    // The handle is closed before the move, so the finished file arrives under its name with no
    // handle of this program on it.
    t.reset();
    // Without MOVEFILE_REPLACE_EXISTING the move fails if another game has made the score file
    // meanwhile. The result is then exists, the temporary is deleted below, and the other game's
    // scores stay.
    if (err == 0 && !MoveFileExW(tmp.c_str(), wide.c_str(), MOVEFILE_WRITE_THROUGH))
      err = GetLastError();
    if (err != 0) DeleteFileW(tmp.c_str());
    return from_error(err);
  }

  void remove_stale_temps(const std::string& target) override {
    win_store::remove_stale_temps(folder_of(to_wide(target)));
  }

  fs_status write_copy(const std::string& target, const uint8_t* data, size_t n) override {
    // OPEN_ALWAYS reuses a copy left by an earlier save, and write_start cuts it to the new
    // length. The hidden attribute takes effect only when the file is created.
    win_handle h(CreateFileW(copy_name(to_wide(target)).c_str(), GENERIC_READ | GENERIC_WRITE,
                             share_all, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!h.ok()) return from_error(GetLastError());
    if (GetFileType(h.get()) != FILE_TYPE_DISK) return {fs_kind::not_regular, 0};
    return from_error(flushed(h.get(), write_start(h.get(), data, n)));
  }

  fs_status read_copy(const std::string& target, uint8_t* data, size_t cap, size_t* size) override {
    *size = 0;
    win_opened f = open_score_file(copy_name(to_wide(target)), false);
    if (!f.h.ok()) return from_error(f.err);
    return from_error(read_start(f.h.get(), data, cap, size));
  }

  void clear_copy(const std::string& target) override {
    std::wstring name = copy_name(to_wide(target));
    // A copy that is already gone counts as cleared.
    if (DeleteFileW(name.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) return;
    win_opened f = open_score_file(name, true);
    // Where deleting failed, the copy is emptied instead: no bytes are written and the file's end
    // is set to 0.
    if (f.writable) flushed(f.h.get(), write_start(f.h.get(), nullptr, 0));
  }

  // A copy is asked for exactly where the byte lock is used, and not where the lock folder is.
  bool copy_needed(const std::string& target) override { return !needs_lock_file(target); }

  fs_status folder_takes_files(const std::string& target) override {
    unsigned long err = 0;
    if (folder_takes_new_file(folder_of(to_wide(target)), &err)) return {};
    return from_error(err);
  }

  std::string folder_name(const std::string& target) override {
    return to_utf8(folder_of(to_wide(target)));
  }

  // Windows cannot tell a share's locks from another's.
  std::string lock_note(const std::string&) override { return ""; }

  void make_writable(const std::string& target) override {
    std::wstring wide = to_wide(target);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        (attributes & FILE_ATTRIBUTE_READONLY) == 0)
      return;
    // Clears only the read-only bit; hidden and other attributes stay as they were.
    SetFileAttributesW(wide.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  }

  bool on_network(const std::string& target) override {
    std::wstring wide = to_wide(target);
    if (wide.rfind(L"\\\\", 0) == 0) return true;  // \\server\share
    wchar_t root[MAX_PATH];
    // A mapped drive has no leading double backslash, so its root is asked for: Z:\scores\a.dat
    // gives Z:\, which is then tested for being remote. If the root cannot be found, the path
    // counts as local.
    if (!GetVolumePathNameW(wide.c_str(), root, MAX_PATH)) return false;
    return GetDriveTypeW(root) == DRIVE_REMOTE;
  }

  bool needs_lock_file(const std::string& target) override { return on_network(target); }

  fs_status make_lock(const std::string& target, const std::string& text) override {
    std::wstring dir = side_name(to_wide(target), ".lock");
    // Creating this folder decides who holds the lock, since it succeeds for one program only; the
    // others get exists. Until the entry below is made, a reader finds the folder with an empty
    // text.
    if (!CreateDirectoryW(dir.c_str(), nullptr)) return from_error(GetLastError());
    SetFileAttributesW(dir.c_str(), FILE_ATTRIBUTE_HIDDEN);
    if (CreateDirectoryW((dir + L"\\" + to_wide(text)).c_str(), nullptr)) return {};
    // The code is saved before the cleanup, which could change the last error. Removing the folder
    // keeps a failed try from leaving a nameless lock that others must wait out.
    unsigned long err = GetLastError();
    RemoveDirectoryW(dir.c_str());
    return from_error(err);
  }

  fs_status read_lock(const std::string& target, const std::string& suffix,
                      std::string* text) override {
    text->clear();
    std::wstring dir = side_name(to_wide(target), suffix);
    DWORD attributes = GetFileAttributesW(dir.c_str());
    // Tells a lock that is gone (missing) from one whose folder is there but empty, which ends as
    // ok with an empty text.
    if (attributes == INVALID_FILE_ATTRIBUTES) return from_error(GetLastError());
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return from_error(GetLastError());
    do {
      std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") {
        *text = to_utf8(name);
        break;
      }
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return {};
  }

  fs_status relabel_lock(const std::string& target, const std::string& from,
                         const std::string& to) override {
    std::wstring dir = side_name(to_wide(target), ".lock") + L"\\";
    // The beat is renewed by renaming the entry. A waiting game sees a changed text and starts its
    // lease count again. If the folder was moved away or holds another text, from is not found and
    // the rename fails.
    if (MoveFileExW((dir + to_wide(from)).c_str(), (dir + to_wide(to)).c_str(), 0)) return {};
    return from_error(GetLastError());
  }

  // Without MOVEFILE_REPLACE_EXISTING a move never replaces anything.
  fs_status move_lock(const std::string& target, const std::string& from,
                      const std::string& to) override {
    std::wstring wide = to_wide(target);
    // The folder moves together with its entry, so break_stale can read the text again under the
    // new name and compare it with what it judged.
    if (MoveFileExW(side_name(wide, from).c_str(), side_name(wide, to).c_str(), 0)) return {};
    return from_error(GetLastError());
  }

  void remove_lock(const std::string& target, const std::string& suffix) override {
    std::wstring dir = side_name(to_wide(target), suffix);
    std::string text;
    // RemoveDirectoryW takes only empty folders, so the entries go first. An entry that cannot be
    // removed ends the loop, which would otherwise read the same one forever.
    while (read_lock(target, suffix, &text).ok() && !text.empty())
      if (!RemoveDirectoryW((dir + L"\\" + to_wide(text)).c_str())) break;
    RemoveDirectoryW(dir.c_str());
  }

  // Windows gives no boot's id here: another game's lock is stale by its lease alone.
  std::string owner() override {
    // owner_words looks for the words host and pid, so their names and the spaces must stay: "host
    // pc2 boot - pid 1234" is shown as "pc2, program 1234".
    return "host " + computer_name() + " boot - pid " + std::to_string(GetCurrentProcessId());
  }
  bool owner_gone(const std::string&) override { return false; }

  uint64_t random_token() override {
    std::random_device rd;
    // Two 32-bit draws fill the 64 bits. The tick count and process id are mixed in so that the
    // token does not rest on the random device alone; still_held knows its own lock by this
    // number.
    uint64_t v = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    return v ^ GetTickCount64() ^ (static_cast<uint64_t>(GetCurrentProcessId()) << 16);
  }

  std::string describe(fs_status st) override {
    // This kind is worded before the code is looked at. Statuses made here with code 0 have no
    // system text, so denied borrows that of ERROR_ACCESS_DENIED.
    if (st.kind == fs_kind::not_regular) return "not a regular file";
    if (st.kind == fs_kind::no_room && st.code == 0) return "no room left on the disk";
    if (st.code != 0) return win_reason(static_cast<unsigned long>(st.code));
    if (st.kind == fs_kind::denied) return win_reason(ERROR_ACCESS_DENIED);
    return "unknown failure";
  }

  void sleep_ms(int ms) override { Sleep(static_cast<DWORD>(ms)); }
  // Counts from this machine's start and ignores changes to the clock, so it serves for measuring
  // spans such as the lease, not for comparing machines.
  int64_t now_ms() override { return static_cast<int64_t>(GetTickCount64()); }
};

}  // namespace

}  // namespace win_store

// Built at the first call and kept until the program ends, so a share_lock may hold a reference to
// it.
score_save::score_fs& system_score_fs() {
  static win_store::win_fs fs;
  return fs;
}
