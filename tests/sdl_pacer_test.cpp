// The 70 Hz schedule on a clock the test moves: after the game stood still
// it starts afresh, without a burst of frames and without counting the gap.
#include "platform/desktop/sdl_pacer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using clock_type = sdl_pacer::clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr nanoseconds period(1'000'000'000 / 70);

std::string line(const std::string& report, const std::string& start) {
  size_t at = report.find(start);
  if (at == std::string::npos) return "";
  return report.substr(at, report.find('\n', at) - at);
}

TEST(SdlPacer, ResumesAfterAPauseWithoutCatchingUp) {
  sdl_pacer p;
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

}  // namespace
