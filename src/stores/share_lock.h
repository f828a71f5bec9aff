// The lock of a score file on a share: a folder ".NAME.lock" beside it,
// made by mkdir (which the server decides, whatever the client caches),
// whose one entry is named by its owner and a beat. A byte lock there lives in the
// server's handle, and a handle that a killed game's client never closes
// keeps it held for every machine; a lock that a game stops beating is
// seen to be stale and is broken instead. Folders, not files: an SMB
// client keeps a closed file's handle open for a while under a lease, and
// one that reopens a file another client is removing can wait for the
// server for minutes.
//
// Stale: its owner is a program of this machine and boot that is gone, or
// its text has not changed for lock_lease_ms on the waiting game's own
// clock (the machines' clocks need not agree). Broken: renamed aside to a
// name made from the stale text, which only one breaker can take; the
// breaker then checks that what it moved is the text it judged, and puts
// back a lock taken meanwhile. Its holder checks before each write that
// the lock is still its own, and beats at most every lock_beat_ms.
#pragma once

#include <cstdint>
#include <string>

#include "stores/save_layer.h"

namespace score_save {

constexpr int lock_lease_ms = 30000;
constexpr int lock_beat_ms = 5000;
// A share lock's calls that fail this long in a row are said to have failed.
constexpr int lock_fault_ms = 10000;

// The lock's text (one line, a folder's name) and what it says.
struct lock_text {
  std::string owner;  // as score_fs::owner gives it
  uint64_t token = 0;
  uint64_t beat = 0;
  bool whole = false;  // all three found
};
std::string format_lock(const std::string& owner, uint64_t token, uint64_t beat);
lock_text parse_lock(const std::string& text);
// The owner as a person reads it: "pc2, program 1234".
std::string owner_words(const std::string& owner);

class share_lock {
 public:
  share_lock(score_fs& fs, std::string target);
  ~share_lock();
  share_lock(const share_lock&) = delete;
  share_lock& operator=(const share_lock&) = delete;

  // Takes the lock once, without waiting; breaks it first when it is
  // stale. ok, busy, or what stopped the file being made.
  fs_status try_take();
  // True while the share lock is still this program's (another game may
  // have broken it as stale); beats when one is due.
  bool still_held();
  // Removes the share lock if it is still this program's.
  void release();

  bool taken() const { return taken_; }
  // The holder the last busy try met ("" when its text says none).
  const std::string& holder() const { return holder_; }
  // The owner of a stale lock the last try broke ("" when none).
  const std::string& broke() const { return broke_; }
  // How long until the lock the last try met counts as stale, in ms.
  int64_t stale_in_ms() const;

 private:
  fs_status break_stale(const std::string& text);
  // A failure of the share lock's calls as try_take returns it.
  fs_status passing(fs_status st);

  score_fs& fs_;
  std::string target_;
  bool taken_ = false;
  uint64_t token_ = 0;
  uint64_t beat_ = 0;
  int64_t beat_at_ = 0;
  std::string seen_;  // the text last met, and since when unchanged
  int64_t seen_at_ = 0;
  bool seen_any_ = false;
  std::string holder_;
  std::string broke_;
  bool failing_ = false;  // the calls have failed since failing_at_
  int64_t failing_at_ = 0;
};

}  // namespace score_save
