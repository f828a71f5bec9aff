// What a game controller means to the game, apart from SDL: its buttons,
// d-pad and left stick hold keys of the PC keyboard, each key made when the
// first control takes it and broken when the last lets it go, and a held
// direction repeats at the keyboard's rate.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/pc/typematic.h"

// The keys a pad stands in for.
enum class pad_key : uint8_t { up, down, left, right, space, enter, esc };
constexpr int pad_key_count = 7;

// The controls that count: A, B, Back, Start and the d-pad.
enum class pad_button : uint8_t { a, b, back, start, dpad_up, dpad_down, dpad_left, dpad_right };

// The key a button holds.
pad_key key_of(pad_button b);

// What a pad's key gives the game: the PC key's make code, and the
// character for the console input (as plat_key_event takes it).
struct pad_key_code {
  uint8_t make;
  int ch;
};
pad_key_code code_of(pad_key k);

// The left stick as one direction at a time. It points once its dominant
// axis is past `engage` (of 32767), and keeps pointing until that axis is
// back within `let_go` of the centre or the other axis leads it by more
// than `turn_margin`: a stick held near a threshold or near a diagonal does
// not flicker between directions.
struct pad_stick {
  static constexpr int engage = 16000;
  static constexpr int let_go = 11000;
  static constexpr int turn_margin = 4000;
  // The direction for position (x, y), x to the right and y downwards as
  // SDL gives them, when it pointed in `was` before.
  static std::optional<pad_key> direction(std::optional<pad_key> was, int x, int y);
};

class pad_keys {
 public:
  using clock = std::chrono::steady_clock;
  // Receives each make (pressed) and break of a key, repeats included.
  using sink = std::function<void(pad_key, bool pressed)>;
  static constexpr int max_pads = 8;

  explicit pad_keys(sink out) : out_(std::move(out)) {}
  pad_keys(const pad_keys&) = delete;
  pad_keys& operator=(const pad_keys&) = delete;

  // A pad came. False when it cannot count: max_pads are there already.
  bool add(int32_t pad);
  // A pad went, or stops counting: the keys it alone held are broken.
  void remove(int32_t pad);
  // The controls of a pad that was added; others are ignored.
  void button(int32_t pad, pad_button b, bool down, clock::time_point now);
  // The left stick moved along one axis (SDL's range, y downwards).
  void stick(int32_t pad, bool vertical, int value, clock::time_point now);
  // While the window is away the controls hold nothing, as the keyboard,
  // which then types into another window: going away lets go of every key,
  // and a control pressed meanwhile counts from its next press.
  void set_away(bool away);
  // Delivers the repeat that is due by now, if any: one for a late call,
  // never a burst; the next stays on the repeat's own schedule.
  void tick(clock::time_point now);
  // When the next repeat is due; clock::time_point::max() when none is.
  clock::time_point next_repeat() const { return repeat_.at(); }

  static constexpr auto repeat_delay = std::chrono::milliseconds(key_repeat_delay_ms);
  static constexpr auto repeat_every = std::chrono::milliseconds(key_repeat_every_ms);

 private:
  // A control is one bit: the buttons first, then the stick's directions.
  static constexpr int stick_bit = 8;
  struct pad {
    int32_t id = -1;  // -1: a free record
    uint16_t held = 0;
    int x = 0, y = 0;
    std::optional<pad_key> dir;
  };
  pad* find(int32_t id);
  void hold(pad& p, int bit, pad_key k, clock::time_point now);
  void let_go(pad& p, int bit, pad_key k);
  void let_go_all(pad& p);

  std::array<pad, max_pads> pads_{};
  std::array<uint8_t, pad_key_count> holds_{};  // controls holding each key
  bool away_ = false;
  key_repeat<pad_key, clock::time_point, clock::duration> repeat_{repeat_delay, repeat_every,
                                                                  late_repeats::skip};
  sink out_;
};
