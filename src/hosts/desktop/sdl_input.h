// Key and text events from SDL, delivered to the game: scan codes to the key
// sink while one is installed, characters to the console input otherwise.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "hosts/input_rules/tap_hold.h"

// What the host itself does for a key: these never reach the game.
enum class key_action { none, toggle_fullscreen, screenshot };

// Keys the desktop or the window take for themselves, which the game never
// sees: Alt, the Super keys, F11, F12 and any key pressed with Alt or Super
// held (mod: SDL's modifier state at the press).
bool desktop_key(SDL_Scancode s, Uint16 mod);

struct sdl_keys {
  // Delivers a key or text event, or says which shortcut it was.
  key_action handle(const SDL_Event& e);
  // Text input only while no key sink is installed.
  void sync_text_input();
  // Key events and characters delivered so far.
  uint32_t delivered = 0;
  // False while a script plays the game: keys then only work the window.
  bool to_game = true;
  // Where key events go: through the host's hold on quick taps, or, without
  // one, straight to the game.
  tap_hold* taps = nullptr;

 private:
  key_action shortcut(const SDL_KeyboardEvent& k) const;
  static int char_of(const SDL_KeyboardEvent& k);
  void text_to_chars(const SDL_TextInputEvent& t);
  bool send(uint8_t make, bool pressed, int ch);

  // Keys pressed as the host's own: their release is the host's too.
  std::array<bool, SDL_NUM_SCANCODES> held_by_host{};
  bool text_on = true;
  bool text_known = false;
};
