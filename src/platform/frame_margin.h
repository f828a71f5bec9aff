// How long before a frame's slot the desktop and the page hand control back
// to the game: late enough that the frame it then makes shows the input of
// that moment, early enough that the frame is ready when its slot comes. The
// margin follows what making a frame has cost lately (the game's drawing and
// the host's, from the hand-back until the frame is ready for its slot):
// it grows at once with a costlier frame or a late one, and shrinks only
// slowly, and only with frames that changed the picture, since a frame
// like the one before costs the host next to nothing and says nothing about
// the next one that changes.
#pragma once

#include <chrono>

#include "platform/frame_schedule.h"

class frame_margin {
 public:
  using time = std::chrono::nanoseconds;
  // Never less: a wake-up from a sleep comes up to some 0.2 ms late.
  static constexpr time least{1'000'000};
  // Never more than a period: the game then gets the whole period, as it
  // would without a margin.
  static constexpr time most = frame_schedule::period;
  // Room over the cost for what the clock cannot foresee.
  static constexpr time spare{500'000};

  time margin() const;
  // A frame was ready cost after control went back to the game; drew: it
  // changed the picture; late: its slot had passed by then.
  void measured(time cost, bool drew, bool late);

 private:
  time cost_{1'000'000};  // the cost the margin covers: 2 ms of margin to begin with
};
