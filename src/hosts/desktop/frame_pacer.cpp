/*
 * Puts frames on the schedule's slots and gathers the figures on how evenly they came. Each call
 * of shown() books the interval since the last frame, unless a wait or a restart came between, and
 * then clears those marks for the next one.
 */
#include "hosts/desktop/frame_pacer.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double period_ms = 1000.0 / frame_rate;

}  // namespace

void frame_pacer::resume(clock::time_point t) {
  start(t);
  waited_ = true;
  restarted_ = true;
}

frame_pacer::clock::time_point frame_pacer::next_slot(clock::time_point now) {
  return at(schedule_.next_slot(now.time_since_epoch()));
}

void frame_pacer::shown(clock::time_point t) {
  if (frames_ > 0 && !waited_) {
    double ms = std::chrono::duration<double, std::milli>(t - last_shown_).count();
    interval_sum_ms_ += ms;
    ++intervals_;
    double dev = std::fabs(ms - period_ms);
    // Bins are 0.01 ms wide: a deviation of 0.237 ms falls in bin 23, and 100 ms or more in the
    // extra last bin.
    int bin = static_cast<int>(dev * 100.0);
    ++deviation_[bin < bins ? bin : bins];
    if (schedule_.missed()) ++missed_count_;
  }
  schedule_.taken();
  waited_ = false;
  restarted_ = false;
  last_shown_ = t;
  ++frames_;
}

std::string frame_pacer::report() const {
  double mean = intervals_ > 0 ? interval_sum_ms_ / intervals_ : 0.0;
  double p99 = 0;
  if (intervals_ > 0) {
    // Rounded up, so that one interval needs 1 and 250 need 248; 64 bits keep the product from
    // overflowing.
    uint64_t need = (static_cast<uint64_t>(intervals_) * 99 + 99) / 100;
    uint64_t seen = 0;
    for (int b = 0; b <= bins; ++b) {
      seen += deviation_[b];
      if (seen >= need) {
        p99 = (b + 1) / 100.0;  // upper edge of the bin
        break;
      }
    }
  }
  char text[256];
  std::snprintf(text, sizeof text,
                "frames shown: %u\n"
                "mean interval: %.3f ms (%u intervals between consecutive frames)\n"
                "99th percentile of the deviation from %.3f ms: %.2f ms\n"
                "frames that missed their slot: %u\n",
                frames_, mean, intervals_, period_ms, p99, missed_count_);
  return text;
}
