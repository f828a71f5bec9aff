// The 70 Hz schedule on a clock the test moves: presents on the absolute
// grid, no drift, no burst after a stall; after the game stood still it
// starts afresh, without a burst of frames and without counting the gap.
#include <gtest/gtest.h>

#include <string>

#include "hosts/desktop/frame_pacer.h"
#include "platform/frame_schedule.h"

namespace {

using clock_type = frame_pacer::clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr nanoseconds period(1'000'000'000 / 70);

std::string line(const std::string& report, const std::string& start) {
  size_t at = report.find(start);
  if (at == std::string::npos) return "";
  return report.substr(at, report.find('\n', at) - at);
}

TEST(SdlPacer, ResumesAfterAPauseWithoutCatchingUp) {
  frame_pacer p;
  clock_type::time_point t{};
  p.start(t);
  // Ten frames on time: each shown at its slot.
  for (int i = 0; i < 10; ++i) {
    t = p.next_slot(t);
    p.shown(t);
  }
  // Five seconds away, then the next frames.
  t += std::chrono::seconds(5);
  p.resume(t);
  clock_type::time_point first = p.next_slot(t);
  EXPECT_GT(first, t);
  EXPECT_LE(first - t, period);
  p.shown(first);
  clock_type::time_point second = p.next_slot(first);
  EXPECT_EQ(second - first, period) << "one slot after the other, no burst";
  p.shown(second);

  std::string r = p.report();
  EXPECT_EQ(line(r, "frames shown"), "frames shown: 12");
  EXPECT_EQ(line(r, "frames that missed"), "frames that missed their slot: 0");
  // The ten intervals before the pause and the one after: the gap is none.
  EXPECT_NE(line(r, "mean interval").find("(10 intervals"), std::string::npos) << r;
  EXPECT_NE(line(r, "mean interval").find("14.28"), std::string::npos) << r;
}

// Slot k of a schedule that starts at origin: k / 70 s on, to the
// nanosecond, however many slots have gone before.
clock_type::time_point grid(clock_type::time_point origin, int64_t k) {
  return origin + nanoseconds(k * 1'000'000'000 / 70);
}

TEST(SdlPacer, PresentsFallOnTheGridWhateverTheyCost) {
  frame_pacer p;
  const clock_type::time_point origin = clock_type::time_point{} + nanoseconds(123'456'789);
  p.start(origin);
  // Drawing a frame takes anything up to what is left of the period after
  // the last frame was shown, 0.3 ms after its slot.
  const nanoseconds work[] = {nanoseconds(0), milliseconds(1), microseconds(13'900),
                              nanoseconds(13'985'000), milliseconds(7)};
  clock_type::time_point t = origin;
  for (int64_t k = 1; k <= 100; ++k) {
    t += work[k % 5];
    clock_type::time_point slot = p.next_slot(t);
    ASSERT_EQ(slot, grid(origin, k)) << "frame " << k;
    t = slot + microseconds(300);
    p.shown(t);
  }
  EXPECT_EQ(line(p.report(), "frames that missed"), "frames that missed their slot: 0");
}

TEST(SdlPacer, NeverDriftsInAnHour) {
  frame_pacer p;
  const clock_type::time_point origin{};
  p.start(origin);
  // Each frame shown 0.4 ms after its slot and drawn in 5 ms: a schedule
  // kept by adding periods to the last present would be 100 s late by now.
  clock_type::time_point t = origin, slot{};
  for (int k = 0; k < 252000; ++k) {
    slot = p.next_slot(t + milliseconds(5));
    t = slot + microseconds(400);
    p.shown(t);
  }
  EXPECT_EQ(slot, origin + std::chrono::hours(1));
  EXPECT_EQ(line(p.report(), "frames shown"), "frames shown: 252000");
  EXPECT_EQ(line(p.report(), "frames that missed"), "frames that missed their slot: 0");
}

TEST(SdlPacer, AStallResynchronisesWithoutABurst) {
  frame_pacer p;
  const clock_type::time_point origin{};
  p.start(origin);
  clock_type::time_point t = origin;
  for (int k = 1; k <= 10; ++k) {
    t = p.next_slot(t);
    p.shown(t);
  }
  ASSERT_EQ(t, grid(origin, 10));
  // One frame takes 100 ms (seven periods): its slot and the six after it
  // have gone. It waits for the first slot still ahead, on the same grid.
  t += milliseconds(100);
  clock_type::time_point slot = p.next_slot(t);
  EXPECT_EQ(slot, grid(origin, 18));
  p.shown(slot);
  // Then one slot after the other again, none doubled up to catch up.
  t = slot;
  for (int64_t k = 19; k < 25; ++k) {
    clock_type::time_point next = p.next_slot(t + milliseconds(2));
    EXPECT_EQ(next, grid(origin, k));
    t = next;
    p.shown(t);
  }
  EXPECT_EQ(line(p.report(), "frames that missed"), "frames that missed their slot: 1");
}

// The browser asks for slots and takes each at once, and stops the schedule
// while the page is hidden: each start puts the first frame one period
// after it is asked for, on a grid of its own.
TEST(FrameSchedule, AStopStartsANewGridAtTheNextFrame) {
  frame_schedule s;
  const nanoseconds t0(5'000'000'000);
  EXPECT_EQ(s.next_slot(t0), t0 + nanoseconds(1'000'000'000 / 70));
  s.taken();
  EXPECT_EQ(s.next_slot(t0 + milliseconds(3)), t0 + nanoseconds(2'000'000'000 / 70));
  s.taken();
  s.stop();
  const nanoseconds t1 = t0 + std::chrono::seconds(30) + microseconds(77);
  EXPECT_EQ(s.next_slot(t1), t1 + nanoseconds(1'000'000'000 / 70));
  EXPECT_FALSE(s.missed()) << "a fresh start misses nothing";
  s.taken();
  EXPECT_EQ(s.next_slot(t1 + milliseconds(50)), t1 + nanoseconds(4'000'000'000 / 70));
  EXPECT_TRUE(s.missed());
}

// A clock read in steps of 1/60 s jumps over a slot now and then; with the
// step given, each such slot is still the next frame's, so that every slot
// gets its frame: 70 a second. Without, one in seven is skipped.
TEST(FrameSchedule, ACoarseClockCatchesUpTheSlotsItJumpsOver) {
  const nanoseconds step(1'000'000'000 / 60);
  for (bool catch_up : {false, true}) {
    frame_schedule s;
    if (catch_up) s.catch_up_within(step);
    nanoseconds now(0);
    int frames = 0;
    int64_t missed = 0;
    while (now < std::chrono::seconds(10)) {
      nanoseconds slot = s.next_slot(now);
      missed += s.missed() ? 1 : 0;
      s.taken();
      ++frames;
      // The host waits until the clock, in its steps, reaches the slot.
      while (now < slot) now += step;
    }
    if (catch_up) {
      EXPECT_NEAR(frames, 700, 2);
      EXPECT_EQ(missed, 0);
    } else {
      EXPECT_LT(frames, 650) << "the fault this mends";
    }
  }
  // A real stall still takes the first slot ahead: no burst.
  frame_schedule s;
  s.catch_up_within(step);
  s.next_slot(nanoseconds(0));
  s.taken();
  s.next_slot(nanoseconds(0));
  s.taken();
  EXPECT_EQ(s.next_slot(milliseconds(500)), nanoseconds(36'000'000'000 / 70));
  EXPECT_TRUE(s.missed());
}

}  // namespace
