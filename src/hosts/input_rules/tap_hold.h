// Quick taps kept whole for the game. The game looks at the last key code
// once a frame, so a key pressed and released between two looks would leave
// it only the release. A release that comes before the game has looked at
// its key's press is therefore held back and delivered when the game next
// waits for a frame or a key; a release after a look goes at once, as do
// all presses and repeats. Apart from SDL and from the game: the caller
// gives the delivery and says when the game has looked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class tap_hold {
 public:
  // Hands one key event to the game (plat_key_event's arguments and result).
  using deliver_fn = bool (*)(uint8_t make, bool pressed, int ch);
  // Whether the game takes raw key codes now. Releases mean something only
  // then: while it reads characters (name entry) nothing is held back.
  using raw_fn = bool (*)();

  tap_hold(deliver_fn deliver, raw_fn raw) : deliver_(deliver), raw_(raw) {}
  tap_hold(const tap_hold&) = delete;
  tap_hold& operator=(const tap_hold&) = delete;

  // A key event for the game; true when anything was delivered. A press
  // (or a repeat) first delivers every release held back, so that no
  // release replaces a later press. make 0 is a key the PC lacked.
  bool event(uint8_t make, bool pressed, int ch);
  // The game has looked at what was delivered: a frame was shown, or a
  // wait for a key ended.
  void looked() { unseen_.fill(false); }
  // Delivers the releases held back, in the order they came; how many of
  // them reached the game.
  int release_all();

 private:
  deliver_fn deliver_;
  raw_fn raw_;
  std::array<bool, 256> down_{};     // pressed and not yet released
  std::array<bool, 256> unseen_{};   // pressed since the game last looked
  std::array<uint8_t, 256> held_{};  // releases held back, oldest first
  std::size_t held_count_ = 0;
};
