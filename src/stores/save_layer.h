// The file-system layer under the score file's save procedure
// (score_save.h): the few things the procedure asks of a system, with their
// outcomes in the procedure's own terms. One layer per system: POSIX
// (posix/score_file.cpp) and Windows (windows/win_store.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace score_save {

// The byte every system's game locks to save: far past the end of any score
// file, so that reading the file never meets it (Windows refuses reads of
// locked bytes, as SMB shares do everywhere).
constexpr uint64_t lock_byte = uint64_t{1} << 62;

// What a call came to. The procedure decides on the kind; the system's own
// code is kept to name the cause in a message.
enum class fs_kind {
  ok,
  missing,       // no such file (or folder on the way)
  exists,        // a new name was taken by another program first
  busy,          // the lock is held by another program
  stale,         // a network file's handle went stale: open it again
  no_room,       // the disk or quota is full: a second file does not fit
  no_locks,      // this file system takes no locks
  not_regular,   // a folder, a device, a pipe
  link_refused,  // a symbolic link another user planted
  denied,        // no right to do it
  failed,        // anything else
};

struct fs_status {
  fs_kind kind = fs_kind::ok;
  long code = 0;  // the system's error code, for the message
  bool ok() const { return kind == fs_kind::ok; }
};

// How the new bytes take the old ones' place.
enum class save_way {
  replace,   // a new file, renamed over the old one
  in_place,  // the old file written over, under the lock, with a repair copy
};

// An open score file, closed (and its lock released) when destroyed.
class fs_file {
 public:
  virtual ~fs_file() = default;
  fs_file() = default;
  fs_file(const fs_file&) = delete;
  fs_file& operator=(const fs_file&) = delete;

  virtual bool writable() const = 0;
  // Takes the exclusive lock once, without waiting: ok, busy, no_locks.
  virtual fs_status try_lock() = 0;
  // Up to cap bytes from the start.
  virtual fs_status read(uint8_t* data, size_t cap, size_t* size) = 0;
  // All n bytes from the start, the file cut to n, flushed to the disk.
  virtual fs_status write_over(const uint8_t* data, size_t n) = 0;
  // True when the name no longer leads to this file (a new one renamed over it).
  virtual bool renamed_away(const std::string& target) = 0;
};

class score_fs {
 public:
  virtual ~score_fs() = default;
  score_fs() = default;
  score_fs(const score_fs&) = delete;
  score_fs& operator=(const score_fs&) = delete;

  // The file the path leads to, as the calls below take it (links followed
  // where that is safe, a full path where the system needs one).
  virtual fs_status resolve(const std::string& path, std::string* target) = 0;
  // Opens the regular file target to read it and, if write and allowed, to
  // write it too; never blocks, never opens anything but a regular file.
  virtual std::unique_ptr<fs_file> open(const std::string& target, bool write,
                                        fs_status* status) = 0;
  // Whether a save of the open file f may put a new file in its place.
  virtual save_way way(fs_file& f, const std::string& target) = 0;
  // Writes the bytes to a new file beside target, flushed, and puts it in
  // target's place: over the old file f, whose owner's group and mode it
  // takes (f non-null; denied or no_room: write in place instead), or as a
  // new name that must not exist yet (exists when another program made it
  // first). No temporary file is left.
  virtual fs_status put_new(const std::string& target, fs_file* f, const uint8_t* data,
                            size_t n) = 0;
  // Removes the temporary files that killed saves left beside target.
  virtual void remove_stale_temps(const std::string& target) = 0;

  // The repair copy beside target: the bytes of a write in place, kept
  // until that write is done (written and flushed; truncated to nothing
  // when done, as a folder others share may let this user write the copy
  // but not remove it).
  virtual fs_status write_copy(const std::string& target, const uint8_t* data, size_t n) = 0;
  virtual fs_status read_copy(const std::string& target, uint8_t* data, size_t cap,
                              size_t* size) = 0;
  virtual void clear_copy(const std::string& target) = 0;
  // Whether a write in place of target needs the repair copy: not on an
  // SMB share, where the file's bytes go to the server in one request that
  // a kill cannot cut, and where a file that one client removes while
  // another opens it can keep that open waiting for minutes.
  virtual bool copy_needed(const std::string& target) = 0;

  // Whether a new file can be made beside target (for the message at
  // start), and the name of that folder.
  virtual fs_status folder_takes_files(const std::string& target) = 0;
  virtual std::string folder_name(const std::string& target) = 0;
  // One line for the player when the file's locks are not shared with the
  // other machines that use it (a share mounted without them); "" otherwise.
  virtual std::string lock_note(const std::string& target) = 0;
  // Gives a read-only file of this user's its write permission back.
  virtual void make_writable(const std::string& target) = 0;
  // A network file system: the lock wait is longer there.
  virtual bool on_network(const std::string& target) = 0;

  // Whether saves of target take the lock folder (share_lock.h) before the
  // byte lock: a share whose byte locks a killed game can leave held.
  virtual bool needs_lock_file(const std::string& target) = 0;
  // The lock folder beside target (".NAME" and a suffix), whose one entry,
  // a folder too, is named by the lock's text: folders only, as an SMB
  // client caches no handle of a folder and holds no lease on it. Made only
  // where none is (exists otherwise); its text read ("" for a lock folder
  // cut short by a kill; missing when there is none); its text renamed;
  // moved to another suffix unless that name is taken (exists), or missing
  // when from is gone; removed with its entry.
  virtual fs_status make_lock(const std::string& target, const std::string& text) = 0;
  virtual fs_status read_lock(const std::string& target, const std::string& suffix,
                              std::string* text) = 0;
  virtual fs_status relabel_lock(const std::string& target, const std::string& from,
                                 const std::string& to) = 0;
  virtual fs_status move_lock(const std::string& target, const std::string& from,
                              const std::string& to) = 0;
  virtual void remove_lock(const std::string& target, const std::string& suffix) = 0;
  // This program as a lock's owner: "host NAME boot ID pid N" (the boot's
  // id empty where the system gives none).
  virtual std::string owner() = 0;
  // True when owner (as owner() gives it) is a program of this machine and
  // boot that no longer runs.
  virtual bool owner_gone(const std::string& owner) = 0;
  // A number no other program or lock is likely to have chosen.
  virtual uint64_t random_token() = 0;

  // The system's text for a status's cause.
  virtual std::string describe(fs_status status) = 0;
  virtual void sleep_ms(int ms) = 0;
  virtual int64_t now_ms() = 0;
};

}  // namespace score_save

// The layer of the system this program is built for.
score_save::score_fs& system_score_fs();
