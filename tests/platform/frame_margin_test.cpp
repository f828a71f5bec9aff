// The margin before a slot at which the desktop and the page hand control
// back to the game: it covers the frames' cost as measured, grows at once
// and shrinks slowly, and is not talked down by frames that change nothing.
// Then the hand-back loop on a clock the test moves: frames fresh from the
// margin before their slot, on the exact grid, a late one shown at once.
#include "platform/frame_margin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/frame_schedule.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using time_ns = frame_schedule::time;

struct frame {
  time_ns cost;
  bool drew;
  bool late;
  int times;
};

struct margin_case {
  const char* name;
  std::vector<frame> frames;
  time_ns at_least;  // the margin after them
  time_ns at_most;
};

TEST(FrameMargin, FollowsTheCostOfFramesThatDraw) {
  const time_ns slack = frame_margin::spare;
  const margin_case cases[] = {
      {"cheap frames that draw bring it down to the least",
       {{microseconds(100), true, false, 500}},
       frame_margin::least,
       frame_margin::least},
      {"a draw that grows raises it at once, with room to spare",
       {{microseconds(200), true, false, 500}, {milliseconds(3), true, false, 1}},
       milliseconds(3) + slack,
       milliseconds(6)},
      {"one cheap frame after a costly one lowers it only a little",
       {{milliseconds(3), true, false, 1}, {microseconds(100), true, false, 1}},
       milliseconds(3),
       milliseconds(6)},
      {"frames with nothing changed do not lower it",
       {{milliseconds(3), true, false, 1}, {microseconds(20), false, false, 2000}},
       milliseconds(3) + slack,
       milliseconds(6)},
      {"frames with nothing changed that cost more raise it",
       {{microseconds(100), true, false, 500}, {milliseconds(2), false, false, 1}},
       milliseconds(2) + slack,
       milliseconds(4)},
      {"a late frame raises it beyond what its cost alone would",
       {{microseconds(100), true, false, 500}, {microseconds(100), true, true, 1}},
       frame_margin::least + frame_margin::least / 2 + slack,
       milliseconds(3)},
      {"a frame that costs more than a period hands the game the whole period",
       {{milliseconds(30), true, true, 1}},
       frame_margin::most,
       frame_margin::most},
  };
  for (const margin_case& c : cases) {
    frame_margin m;
    for (const frame& f : c.frames)
      for (int i = 0; i < f.times; ++i) m.measured(f.cost, f.drew, f.late);
    EXPECT_GE(m.margin(), c.at_least) << c.name;
    EXPECT_LE(m.margin(), c.at_most) << c.name;
  }
}

// A start value high enough for a first frame's full draw; after a second
// of costly frames that turn cheap, ten seconds bring the margin down.
TEST(FrameMargin, StartsSafeAndSettles) {
  frame_margin m;
  EXPECT_GE(m.margin(), milliseconds(2));
  for (int i = 0; i < 70; ++i) m.measured(milliseconds(2), true, false);
  for (int i = 0; i < 700; ++i) m.measured(microseconds(300), true, false);
  EXPECT_LE(m.margin(), microseconds(1100));
}

// The host's loop: control goes back at due - margin (or at once when that
// has passed), the game takes cost, the frame goes out at its due slot or,
// late, at once; showing it takes flip.
struct loop {
  frame_schedule schedule;
  frame_margin margin;
  time_ns shown_at{};
  int late = 0;
  std::vector<time_ns> handed_back_before;  // how long before its slot each frame began

  explicit loop(time_ns origin) : shown_at(origin) {
    schedule.start(origin);
    schedule.due_slot(origin);
    schedule.taken();
  }
  // One frame; returns when it was shown.
  time_ns frame(time_ns cost, bool drew, time_ns flip = microseconds(100)) {
    time_ns due = schedule.due();
    time_ns back = std::max(shown_at, due - margin.margin());
    handed_back_before.push_back(due - back);
    time_ns ready = back + cost;
    time_ns slot = schedule.due_slot(ready);
    margin.measured(ready - back, drew, slot < ready);
    schedule.taken();
    if (slot < ready) ++late;
    shown_at = std::max(slot, ready) + flip;
    return std::max(slot, ready);
  }
};

time_ns grid(time_ns origin, int64_t k) { return origin + time_ns(k * 1'000'000'000 / 70); }

TEST(FrameMargin, FramesLeaveAtTheirSlotsFreshFromTheMargin) {
  const time_ns origin = milliseconds(1234) + microseconds(5);
  loop l(origin);
  int64_t k = 1;
  // A menu: nothing changes but every tenth frame, which draws 0.4 ms.
  for (; k <= 700; ++k) {
    bool drew = k % 10 == 0;
    ASSERT_EQ(l.frame(drew ? microseconds(400) : microseconds(30), drew), grid(origin, k))
        << "frame " << k;
  }
  EXPECT_EQ(l.late, 0);
  EXPECT_LE(l.handed_back_before.back(), microseconds(1300))
      << "the frame began little more than its cost before its slot";
  // The window goes fullscreen: each frame now draws 4 ms. At most the
  // first such frame is late, shown at once; every one after it is on time.
  int late_before = l.late;
  for (; k <= 1400; ++k) {
    time_ns shown = l.frame(milliseconds(4), true);
    if (l.late > late_before) {
      EXPECT_LT(shown, grid(origin, k) + milliseconds(4)) << "a late frame goes out at once";
      late_before = l.late;
    } else {
      ASSERT_EQ(shown, grid(origin, k)) << "frame " << k;
    }
  }
  EXPECT_LE(l.late, 1);
  EXPECT_GE(l.handed_back_before.back(), milliseconds(4));
}

TEST(FrameMargin, AStalledFrameGoesOutAtOnceAndTheGridHolds) {
  const time_ns origin{};
  loop l(origin);
  for (int64_t k = 1; k <= 10; ++k) ASSERT_EQ(l.frame(microseconds(500), true), grid(origin, k));
  // A frame takes 100 ms: shown when ready, then the next slot after it.
  time_ns shown = l.frame(milliseconds(100), true);
  EXPECT_GT(shown, grid(origin, 11));
  EXPECT_EQ(l.late, 1);
  EXPECT_TRUE(l.schedule.missed());
  time_ns next = l.frame(microseconds(500), true);
  EXPECT_GT(next, shown);
  bool on_grid = false;
  for (int64_t k = 11; k < 40; ++k) on_grid = on_grid || next == grid(origin, k);
  EXPECT_TRUE(on_grid) << "the frame after a late one is back on the grid";
  EXPECT_LE(next - shown, frame_schedule::period + microseconds(100));
}

}  // namespace
