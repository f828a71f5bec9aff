// The page's input as the game gets it, by the desktop's rules: the page
// hands over raw states (key events, touch buttons pressed and let go, each
// gamepad's buttons and stick as the browser reads them) and this makes the
// key events of them. Quick taps go through the desktop's tap_hold, a pad
// through its pad_keys, and a held touch button repeats at the keyboard's
// rate. Plain C++, apart from the page: the browser host feeds it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "hosts/input_rules/pad_keys.h"
#include "hosts/input_rules/tap_hold.h"
#include "platform/pc/typematic.h"

// The on-screen buttons, in the order the page numbers them (web/js/touch.js).
enum class touch_button : uint8_t { up, down, left, right, eat, enter, esc };
constexpr int touch_button_count = 7;
// Their names on the page, by number.
extern const char* const touch_button_names[touch_button_count];

class page_input {
 public:
  using clock = std::chrono::steady_clock;

  page_input(tap_hold::deliver_fn deliver, tap_hold::raw_fn raw);
  page_input(const page_input&) = delete;
  page_input& operator=(const page_input&) = delete;

  // The page's clock (milliseconds) as a time here, and back.
  static clock::time_point at_ms(double ms);
  static double ms_of(clock::time_point t);

  // A key of the keyboard (plat_key_event's arguments).
  void key(uint8_t make, bool pressed, int ch);
  // An on-screen button pressed or let go (button: its number; others are
  // ignored). The button pressed last repeats while it is held.
  void touch(int button, bool pressed, clock::time_point now);
  // Gamepad `index` as the browser reads it now: bit i of buttons for
  // button i of the standard mapping pressed, and the left stick's axes
  // (-1 to 1, y downwards). Only what changed since its last state counts.
  void pad(int index, uint32_t buttons, double x, double y, clock::time_point now);
  // Gamepad `index` is gone: the keys it alone held are let go.
  void pad_gone(int index);
  // While the page is away (hidden, then until the player plays on) every
  // key is let go, quick taps too, and a pad's control pressed meanwhile
  // counts from its next press.
  void set_away(bool away);
  // Delivers the repeats due by now (one each, never a burst).
  void tick(clock::time_point now);
  // When tick has a repeat to deliver next; clock::time_point::max() for none.
  clock::time_point next_repeat() const;
  // The game has looked at what it was given (tap_hold::looked).
  void looked() { taps_.looked(); }
  // Delivers the releases held back for the game (tap_hold::release_all).
  void release_held();
  // Key events and characters delivered so far.
  uint32_t delivered() const { return delivered_; }

 private:
  struct pad_seen {
    int index = -1;  // -1: a free record
    uint32_t buttons = 0;
  };
  void send(uint8_t make, bool pressed, int ch);
  void let_go_touches();

  tap_hold taps_;
  pad_keys pads_;
  std::array<pad_seen, pad_keys::max_pads> seen_{};
  std::array<bool, touch_button_count> touched_{};
  key_repeat<touch_button, clock::time_point, clock::duration> touch_repeat_{
      pad_keys::repeat_delay, pad_keys::repeat_every, late_repeats::skip};
  bool away_ = false;
  uint32_t delivered_ = 0;
};
