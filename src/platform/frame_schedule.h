// The fixed schedule that the desktop and the browser show frames at: slot k
// at origin + k / frame_rate s, on whatever clock the host keeps (times are
// nanoseconds on it). Each slot is reckoned from the origin, so rounding
// never adds up to drift; a frame whose slot has passed (a stall, a hidden
// page) takes the first slot still ahead, so late frames come in no burst.
// On a clock that moves in steps coarser than a frame, slots that passed
// within one step are still given, so that the frames keep their rate.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/pc/video.h"

class frame_schedule {
 public:
  using time = std::chrono::nanoseconds;
  // The period, rounded down to the nanosecond (slots themselves are exact).
  static constexpr time period{1'000'000'000 / frame_rate};

  // Slot 0 is t; the next frame takes the first slot after now.
  void start(time t);
  // The next slot asked for starts the schedule afresh, one period after it
  // is asked for.
  void stop() { started_ = false; }
  bool started() const { return started_; }
  // The slot for the next frame: the one after the last frame's, or, when
  // that has passed already, the first still ahead. Kept as pending until
  // taken().
  time next_slot(time now);
  // The slot the next frame is due at: the one after the last frame's (once
  // a frame has been taken).
  time due() const { return slot_time(slot_ + 1); }
  // The slot for a frame that follows the last one directly, ready at now:
  // the one after the last frame's while it is still ahead, otherwise the
  // latest slot that has passed, for a late frame that goes out at once
  // (the next one takes the slot after it). Kept as pending until taken().
  time due_slot(time now);
  // The frame went out at the slot next_slot or due_slot handed out.
  void taken() { slot_ = pending_; }
  // The clock moves in steps of this size: a slot that passed less than a
  // step ago is still the next frame's (0, the default: none is).
  void catch_up_within(time step) { catch_up_ = step; }
  // The slot last handed out skipped slots that had passed, or, from
  // due_slot, had passed itself.
  bool missed() const { return missed_; }

 private:
  time slot_time(int64_t k) const { return origin_ + time(k * 1'000'000'000 / frame_rate); }

  time origin_{};
  bool started_ = false;
  int64_t slot_ = -1;     // slot of the latest frame
  int64_t pending_ = -1;  // slot handed out by next_slot
  bool missed_ = false;
  time catch_up_{0};
};
