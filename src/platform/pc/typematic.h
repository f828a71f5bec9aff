// The keyboard's typematic rate: a held key repeats its make code after
// the delay, then at every interval, for as long as it is the last key
// pressed and still held. Hosts that make repeats of their own use it.
#pragma once

#include <limits>
#include <optional>
#include <type_traits>

constexpr int key_repeat_delay_ms = 500;
constexpr int key_repeat_every_ms = 33;

// What a repeat that comes late does to the ones after it.
enum class late_repeats {
  catch_up,  // each missed repeat still comes, one after another (a virtual clock)
  skip,      // only one comes; the next stays on the repeat's own schedule
};

// The key that repeats and when it next does, on a clock of Time with
// spans of Span (whole ticks, or std::chrono).
template <class Key, class Time, class Span>
class key_repeat {
 public:
  key_repeat(Span delay, Span every, late_repeats late)
      : delay_(delay), every_(every), late_(late) {}

  // No time: when nothing repeats.
  static constexpr Time never() {
    if constexpr (std::is_arithmetic_v<Time>)
      return std::numeric_limits<Time>::max();
    else
      return Time::max();
  }

  // Key, pressed at now, repeats from now on.
  void start(Key k, Time now) {
    key_ = k;
    at_ = now + delay_;
  }
  void stop() {
    key_.reset();
    at_ = never();
  }
  const std::optional<Key>& key() const { return key_; }
  // When the next repeat is due; never() when none is.
  Time at() const { return at_; }
  bool due(Time now) const { return key_ && at_ <= now; }
  // The repeat due has been made at now: on to the next one.
  void made(Time now) {
    if (late_ == late_repeats::catch_up)
      at_ += every_;
    else
      at_ += every_ * (1 + (now - at_) / every_);
  }

 private:
  Span delay_, every_;
  late_repeats late_;
  std::optional<Key> key_;
  Time at_ = never();
};
