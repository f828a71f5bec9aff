// The desktop's frames on the fixed schedule of the steady clock, and the
// figures that --stats prints about how well it was kept.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/frame_schedule.h"

struct frame_pacer {
  using clock = std::chrono::steady_clock;

  // Slot 0 of the schedule is t.
  void start(clock::time_point t) { schedule_.start(t.time_since_epoch()); }
  // The slot the frame presented now is shown at: the one after the last
  // frame's slot, or, when that has passed already, the first still ahead.
  clock::time_point next_slot(clock::time_point now);
  // The slot the next frame is due at, once a frame has been shown.
  clock::time_point due() const { return at(schedule_.due()); }
  // The slot for a frame that directly follows the last one shown, ready
  // at now: its due slot, or, when that has passed, now's (it goes out at
  // once, late).
  clock::time_point due_slot(clock::time_point now) {
    return at(schedule_.due_slot(now.time_since_epoch()));
  }
  // The schedule runs: a frame has been shown since it (re)started.
  bool running() const { return frames_ > 0 && !restarted_; }
  // A frame was shown at t.
  void shown(clock::time_point t);
  // The program waited on its own (a delay or a wait for a key) since the
  // last frame; the interval to the next frame says nothing about pacing.
  void waited() { waited_ = true; }
  // The program stood still until t (the window was away): the schedule
  // starts again from t instead of catching up, and the gap counts in no
  // figure.
  void resume(clock::time_point t);

  // Frames shown, mean interval and the 99th percentile of the deviation.
  std::string report() const;

 private:
  static clock::time_point at(frame_schedule::time t) {
    return clock::time_point(std::chrono::duration_cast<clock::duration>(t));
  }

  static constexpr int bins = 10000;  // deviations of 0.01 ms steps up to 100 ms

  frame_schedule schedule_;
  bool waited_ = false;
  bool restarted_ = false;  // resumed, and no frame shown since
  clock::time_point last_shown_{};
  uint32_t frames_ = 0;
  uint32_t missed_count_ = 0;
  uint32_t intervals_ = 0;
  double interval_sum_ms_ = 0;
  std::array<uint32_t, bins + 1> deviation_{};  // last bin: 100 ms and more
};
