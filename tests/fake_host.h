// A host for unit tests: keeps the last frame shown, counts frames and
// delays, and hands out queued key codes and characters whenever the code
// under test waits for one. When a queue runs dry it asks the program to
// close, so a test can never hang.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "platform/host.h"

struct fake_host : host {
  std::vector<uint8_t> last_frame = std::vector<uint8_t>(64000, 0);
  bool display_open = false;
  int presents = 0;
  int delayed_ms = 0;
  std::deque<uint8_t> keys;                       // one per wait_event
  std::deque<int> chars;                          // one per wait_char
  std::function<void(fake_host&)> after_present;  // e.g. deliver a key at frame N
  int max_presents = 100000;  // then it asks the program to close: no test loops for ever

  bool open_display() override { return display_open = true; }
  void close_display() override { display_open = false; }
  void present(const uint8_t* frame) override {
    std::copy(frame, frame + 64000, last_frame.begin());
    ++presents;
    if (after_present) after_present(*this);
    if (presents >= max_presents) plat_request_quit();
  }
  void delay(int ms) override { delayed_ms += ms; }
  void wait_event() override {
    if (keys.empty()) {
      plat_request_quit();
      return;
    }
    plat_deliver_key(keys.front());
    keys.pop_front();
  }
  void wait_char() override {
    if (chars.empty()) {
      plat_request_quit();
      return;
    }
    plat_push_char(chars.front());
    chars.pop_front();
  }
};

// Installs a fresh fake host for the lifetime of the object.
struct fake_host_scope {
  fake_host h;
  fake_host_scope() {
    plat_reset();
    plat_use_host(&h);
  }
  ~fake_host_scope() {
    plat_use_host(nullptr);
    plat_reset();
  }
};
