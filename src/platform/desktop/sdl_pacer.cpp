/*
 * Places frames on a fixed grid of time slots counted from one origin and measures how evenly they
 * come. next_slot picks the slot to wait for and leaves it in pending_; shown then makes that slot
 * the current one and records the interval, so the two must be called in turn. report turns the
 * sums into text.
 */
#include "platform/desktop/sdl_pacer.h"

#include <cmath>
#include <cstdio>

void sdl_pacer::start(clock::time_point t) {
  origin_ = t;
  started_ = true;
}

// Slot -1 lets next_slot take the first slot ahead without counting a miss, and waited_ keeps the
// pause out of the interval statistics.
void sdl_pacer::resume(clock::time_point t) {
  start(t);
  slot_ = -1;
  waited_ = true;
}

sdl_pacer::clock::time_point sdl_pacer::slot_time(int64_t k) const {
  // Each slot from the origin, so rounding never adds up to drift.
  return origin_ + std::chrono::nanoseconds(k * 1'000'000'000 / frame_rate);
}

sdl_pacer::clock::time_point sdl_pacer::next_slot(clock::time_point now) {
  if (!started_) start(now);
  int64_t k = slot_ + 1;
  missed_ = false;
  if (slot_ < 0 || slot_time(k) <= now) {
    int64_t since = std::chrono::duration_cast<std::chrono::nanoseconds>(now - origin_).count();
    int64_t first_ahead = since < 0 ? 0 : since / period_ns + 1;
    while (slot_time(first_ahead) <= now) ++first_ahead;
    // With slot 4 shown and slot 5 already past, the frame goes to slot 6 or later and counts as a
    // miss.
    missed_ = slot_ >= 0 && first_ahead > k;
    k = first_ahead;
  }
  pending_ = k;
  return slot_time(k);
}

void sdl_pacer::shown(clock::time_point t) {
  if (frames_ > 0 && !waited_) {
    double ms = std::chrono::duration<double, std::milli>(t - last_shown_).count();
    interval_sum_ms_ += ms;
    ++intervals_;
    double dev = std::fabs(ms - 1000.0 / frame_rate);
    // Bins are 0.01 ms wide: 0.256 ms falls in bin 25. The extra last bin takes all larger
    // deviations.
    int bin = static_cast<int>(dev * 100.0);
    ++deviation_[bin < bins ? bin : bins];
    if (missed_) ++missed_count_;
  }
  slot_ = pending_;
  waited_ = false;
  last_shown_ = t;
  ++frames_;
}

std::string sdl_pacer::report() const {
  double mean = intervals_ > 0 ? interval_sum_ms_ / intervals_ : 0.0;
  double p99 = 0;
  if (intervals_ > 0) {
    // 99 percent of the intervals, rounded up: 248 of 250.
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
                frames_, mean, intervals_, 1000.0 / frame_rate, p99, missed_count_);
  return text;
}
