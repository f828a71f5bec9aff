// The score file as a score store: one procedure for every system, over
// that system's file-system layer (save_layer.h).
//
// Reading never waits for a lock and never blocks: a reader sees the old
// tables or the new ones. Saving takes an exclusive lock on one byte far
// past the end of the file (the same byte on every system, so that Linux
// and Windows games on one file take turns, and reads of the file never
// meet it), on an SMB share after the share lock (share_lock.h), which a
// killed game cannot leave held; it reads the file as it is now, calls
// update once and writes the result, in one of two ways:
//  - replace: a new file beside the old one, flushed and renamed over it
//    (local disks of POSIX systems, where a rename is atomic and the lock
//    holder can check that the name still leads to its file);
//  - in place: the old file written over under the lock and flushed before
//    the lock is let go (network file systems, where a rename is not seen
//    by every client at once; Windows, where a file others hold open cannot
//    be renamed over; another user's file; a file of several names). A
//    repair copy of the new bytes is written and flushed first and emptied
//    after: a reader who meets it reads it, and the next save puts it back
//    into a file that a kill left half-written (not on SMB shares, whose one
//    write request a kill cannot cut).
// A file that vanishes (on a network share) or cannot be read for a moment
// (a network handle gone stale) is opened again rather than taken for a
// first start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "platform/score_store.h"
#include "stores/save_layer.h"
#include "stores/share_lock.h"

namespace score_save {

struct store_config {
  std::string path = "hiscores.dat";
  // Only read: nothing is made writable, and a save writes nothing and succeeds.
  bool read_only = false;
  // True once the program has been asked to close: a save that is waiting
  // for a lock when that comes waits close_lock_wait_ms more at most, and
  // the saves after it try the lock once (nullptr: never asked).
  bool (*closing)() = nullptr;
};

// The lock waits: on a local disk, and on a network share where thirty
// games may be saving at once. Past show_wait_ms the wait is said.
constexpr int local_lock_wait_ms = 15000;
constexpr int network_lock_wait_ms = 180000;
constexpr int show_wait_ms = 2000;
constexpr int close_lock_wait_ms = 3000;
// On a share with a share lock, a byte lock still held this long after the
// share lock was taken is a handle the server kept for a killed game.
constexpr int kept_byte_lock_ms = 5000;

// The repair copy's frame around the score bytes: a mark, the length and a
// checksum, so that a copy cut short by a kill is never taken for whole.
size_t frame_copy(const uint8_t* data, size_t n, uint8_t* out, size_t out_cap);
// The bytes of a whole copy (their count), or 0 for a copy that is not whole.
size_t unframe_copy(const uint8_t* copy, size_t copy_size, const uint8_t** data);
constexpr size_t copy_header = 16;

}  // namespace score_save

class file_score_store : public score_store {
 public:
  file_score_store(score_save::score_fs& fs, score_save::store_config config);

  // Also says once, at the first load, what keeps the save at quit from
  // working as things stand, and a share whose locks are not shared.
  score_status load(uint8_t* data, size_t cap, size_t* size) override;
  bool save(size_t cap, score_update update) override;
  void make_writable() override;

  const std::string& path() const { return config_.path; }

 private:
  enum class outcome { done, again, failed };
  enum class read_result { read, missing, again, unusable };

  read_result load_once(uint8_t* data, size_t cap, size_t* size, std::string* why);
  outcome save_once(size_t cap, score_update update, uint8_t* old, uint8_t* out);
  outcome save_first(const std::string& target, size_t cap, score_update update, uint8_t* old,
                     uint8_t* out);
  outcome save_in_place(const std::string& target, score_save::fs_file& f, const uint8_t* out,
                        size_t n, const uint8_t* old, size_t old_size);
  // Tries take until it is not busy, the wait fits no longer (limit_ms), or
  // the program is closing, pausing pause_ms between tries; says once what
  // it waits for, as why() words it.
  score_save::fs_status wait_until_free(int limit_ms, int pause_ms,
                                        const std::function<score_save::fs_status()>& take,
                                        const std::function<std::string()>& why);
  outcome take_locks(const std::string& target, score_save::fs_file& f,
                     score_save::share_lock& lock_file);
  bool closing() const { return config_.closing != nullptr && config_.closing(); }
  // Says a line once per store (by its key).
  void say_once(const std::string& key, const std::string& line);
  bool still_missing(const std::string& target);
  // Puts back the whole repair copy a killed save left; when the file
  // cannot take it, gives its bytes in old (their count) for this save.
  size_t repair(const std::string& target, score_save::fs_file& f, size_t cap, uint8_t* old);
  void say_notes_once();
  outcome failed(const std::string& why);
  // Start again, for this cause (said if the attempts run out).
  outcome again(score_save::fs_status why);

  score_save::score_fs& fs_;
  score_save::store_config config_;
  bool notes_said_ = false;
  bool unlocked_said_ = false;
  bool close_cut_ = false;  // a wait was cut short by a request to close
  std::string last_again_;
  std::set<std::string> said_;
};
