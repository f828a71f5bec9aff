// The mouse pointer over the window: hidden over the fullscreen picture,
// and in a window once the mouse has rested for two seconds; shown again
// when it moves.
#pragma once

#include <chrono>

struct sdl_cursor {
  using clock = std::chrono::steady_clock;
  static constexpr auto rest_before_hiding = std::chrono::seconds(2);

  // Whether the pointer shows, after the mouse has rested for `resting`.
  static bool visible(bool fullscreen, clock::duration resting) {
    return !fullscreen && resting < rest_before_hiding;
  }

  void moved(clock::time_point t) { last_moved_ = t; }
  // Shows or hides the pointer as it should be at t.
  void update(clock::time_point t, bool fullscreen);

 private:
  clock::time_point last_moved_{};
  int shown_ = -1;  // what SDL was last told: 1 shown, 0 hidden, -1 nothing yet
};
