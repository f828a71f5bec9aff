#include "hosts/desktop/sdl_input.h"

#include "hosts/desktop/sdl_keymap.h"
#include "platform/host.h"

namespace {

bool is_enter(SDL_Scancode s) { return s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER; }

// Keypad keys that type a digit or a point while Num Lock is on and move
// the cursor while it is off.
bool is_keypad_number(SDL_Scancode s) {
  return (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_0) || s == SDL_SCANCODE_KP_PERIOD;
}

bool is_keypad_operator(SDL_Scancode s) {
  return s == SDL_SCANCODE_KP_DIVIDE || s == SDL_SCANCODE_KP_MULTIPLY ||
         s == SDL_SCANCODE_KP_MINUS || s == SDL_SCANCODE_KP_PLUS;
}

}  // namespace

key_action sdl_keys::shortcut(const SDL_KeyboardEvent& k) const {
  SDL_Scancode s = k.keysym.scancode;
  if (s == SDL_SCANCODE_F11) return key_action::toggle_fullscreen;
  if (s == SDL_SCANCODE_F12) return key_action::screenshot;
  if (is_enter(s) && (k.keysym.mod & KMOD_ALT) != 0) return key_action::toggle_fullscreen;
  return key_action::none;
}

bool desktop_key(SDL_Scancode s, Uint16 mod) {
  switch (s) {
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_F11:
    case SDL_SCANCODE_F12:
      return true;
    default:
      // Alt+Tab, Alt+Enter, Super+D ...: combinations for the desktop or the window.
      return (mod & (KMOD_ALT | KMOD_GUI)) != 0;
  }
}

key_action sdl_keys::handle(const SDL_Event& e) {
  if (e.type == SDL_TEXTINPUT) {
    if (to_game) text_to_chars(e.text);
    return key_action::none;
  }
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return key_action::none;
  const SDL_KeyboardEvent& k = e.key;
  SDL_Scancode s = k.keysym.scancode;
  if (s < 0 || s >= SDL_NUM_SCANCODES) return key_action::none;

  if (e.type == SDL_KEYDOWN) {
    if (desktop_key(s, k.keysym.mod)) {
      held_by_host[s] = true;
      return k.repeat != 0 ? key_action::none : shortcut(k);
    }
  } else if (held_by_host[s] || desktop_key(s, 0)) {
    // The release of a key the host took is the host's too, and so is that
    // of Alt, Super, F11 or F12 whose press went elsewhere.
    held_by_host[s] = false;
    return key_action::none;
  }

  if (!to_game) return key_action::none;
  if (s == SDL_SCANCODE_PAUSE) {
    // No character either: on a PC, Pause holds the machine still.
    if (e.type == SDL_KEYDOWN && k.repeat == 0 && plat_get_key_sink() != nullptr) {
      if (taps != nullptr) taps->release_all();  // they came before it
      for (uint8_t c : pause_codes) plat_deliver_key(c);
      ++delivered;
    }
    return key_action::none;
  }
  if (send(set1_code(s), e.type == SDL_KEYDOWN, char_of(k))) ++delivered;
  return key_action::none;
}

bool sdl_keys::send(uint8_t make, bool pressed, int ch) {
  return taps != nullptr ? taps->event(make, pressed, ch) : plat_key_event(make, pressed, ch);
}

// What a key gives the console input. Keys that type text arrive again as
// SDL_TEXTINPUT and are taken there, so each key counts once.
int sdl_keys::char_of(const SDL_KeyboardEvent& k) {
  SDL_Scancode s = k.keysym.scancode;
  SDL_Keycode sym = k.keysym.sym;
  if (is_enter(s)) return 13;
  if (s == SDL_SCANCODE_ESCAPE) return 27;
  if (s == SDL_SCANCODE_BACKSPACE) return 8;
  if (s == SDL_SCANCODE_TAB) return 9;
  if (is_modifier_key(s) || is_keypad_operator(s)) return key_types_nothing;
  if (is_keypad_number(s) && (k.keysym.mod & KMOD_NUM) != 0) return key_types_nothing;
  if ((sym & SDLK_SCANCODE_MASK) == 0 && sym >= 32 && sym != SDLK_DELETE) return key_types_nothing;
  return -1;
}

void sdl_keys::text_to_chars(const SDL_TextInputEvent& t) {
  for (const char* p = t.text; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 32 && c <= 126 && send(0, true, c)) ++delivered;
  }
}

void sdl_keys::sync_text_input() {
  bool want = plat_get_key_sink() == nullptr;
  if (text_known && want == text_on) return;
  if (want)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
  text_on = want;
  text_known = true;
}
