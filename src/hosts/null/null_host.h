// The null host: no display, no clock, no keyboard of its own. It keeps the
// last frame shown, counts frames and delays, and hands out queued key codes
// and characters whenever the game waits for one. When a queue runs dry it
// asks the program to close, so a run on it always ends. Unit tests drive
// single screens on it, and the soak and the fuzz targets whole games.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/host.h"
#include "platform/pc/video.h"

struct null_host : host {
  std::vector<uint8_t> last_frame = std::vector<uint8_t>(frame_size, 0);
  bool display_open = false;
  int presents = 0;
  int delayed_ms = 0;
  std::deque<uint8_t> keys;                       // one per wait_event
  std::deque<int> chars;                          // one per wait_char
  std::function<void(null_host&)> after_present;  // e.g. deliver a key at frame N
  int max_presents = 100000;  // then it asks the program to close: nothing loops for ever

  bool open_display() override;
  void close_display() override;
  void present(frame_view frame) override;
  void delay(int ms) override;
  void wait_event() override;
  void wait_char() override;
};
