// The desktop host's clock and its two ways of sleeping for wait_until:
// SDL's event wait and the system's sleep, unless a test gives its own.
#pragma once

#include <SDL.h>

#include <chrono>

#include "hosts/desktop/wait_until.h"

struct sdl_clock {
  using clock = std::chrono::steady_clock;
  using event = SDL_Event;
  clock::time_point (*now)() = clock::now;
  // Waits up to ms milliseconds for an event: 1 with *e filled, 0 without.
  int (*wait_event)(SDL_Event* e, int ms) = SDL_WaitEventTimeout;
  void (*sleep_until)(clock::time_point t) = system_sleep_until;

  // To t, without waking early and without spinning (posix/ and windows/).
  static void system_sleep_until(clock::time_point t);
};
