// One row per key: SDL's position and the make code a PC keyboard sends.
#include "platform/desktop/sdl_keymap.h"

#include <array>

#include "platform/pc/scancodes.h"

namespace {

// One SDL position and the code it sends. Several positions may share a code, but a position
// belongs in one row only, since build_table keeps a single code for each.
struct key_row {
  SDL_Scancode key;
  uint8_t code;
};

constexpr key_row rows[] = {
    // Top row.
    {SDL_SCANCODE_ESCAPE, sc_esc},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    // Second row.
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, sc_enter},
    {SDL_SCANCODE_KP_ENTER, sc_enter},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_RCTRL, 29},
    // Home row.
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_NONUSHASH, 43},  // the same key on an ISO keyboard
    // Bottom row.
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_KP_DIVIDE, 53},
    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_RALT, 56},
    {SDL_SCANCODE_SPACE, sc_space},
    {SDL_SCANCODE_CAPSLOCK, 58},
    // Function keys.
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    // Print Screen sends 224 42 224 55 (a Shift of its own, then its code):
    // its code after the prefix. Alt+Print Screen is SysRq. Pause is not in
    // the table: it sends its make and break codes at once (pause_codes).
    {SDL_SCANCODE_PRINTSCREEN, 55},
    {SDL_SCANCODE_SYSREQ, 84},
    // Keypad, and the separate block that sends the same codes.
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_HOME, 71},
    {SDL_SCANCODE_KP_8, sc_up},
    {SDL_SCANCODE_UP, sc_up},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_PAGEUP, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, sc_left},
    {SDL_SCANCODE_LEFT, sc_left},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, sc_right},
    {SDL_SCANCODE_RIGHT, sc_right},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_KP_2, sc_down},
    {SDL_SCANCODE_DOWN, sc_down},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_PAGEDOWN, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_DELETE, 83},
    // The 102nd key of an ISO keyboard and the Windows keys.
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92},
    {SDL_SCANCODE_APPLICATION, 93},
    // The further keys of Brazilian and Japanese keyboards.
    {SDL_SCANCODE_INTERNATIONAL1, 115},  // ABNT2 / ?, JIS Ro
    {SDL_SCANCODE_INTERNATIONAL2, 112},  // Katakana / Hiragana
    {SDL_SCANCODE_INTERNATIONAL3, 125},  // Yen
    {SDL_SCANCODE_INTERNATIONAL4, 121},  // Henkan
    {SDL_SCANCODE_INTERNATIONAL5, 123},  // Muhenkan
    {SDL_SCANCODE_KP_COMMA, 126},        // ABNT2 keypad point
};

// Spreads the rows over an array with one slot for each scan code, so that a lookup is a single
// index instead of a search through the rows.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> build_table() {
  // The braces set every slot to 0 first, and a key without a row, such as Pause, keeps that 0. A
  // constexpr function also needs the array initialised here.
  std::array<uint8_t, SDL_NUM_SCANCODES> t{};
  // The backslash and the ISO hash key, for example, fill two slots with the same code. Were one
  // position listed twice, the later row would win without a word.
  for (const key_row& r : rows) t[r.key] = r.code;
  return t;
}

// Made at compile time and constant, so it is ready before any code runs and needs no set-up call.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> table = build_table();

}  // namespace

// Gives the make code for a press and a release alike: sdl_keys::handle passes it on with a
// separate pressed flag, so no break code is formed here. The answer 0 stands both for a key
// without a row and for a value outside the table, and a caller cannot tell the two apart.
// sdl_keys::text_to_chars sends the same 0 with a character that comes as text.
uint8_t set1_code(SDL_Scancode key) {
  // Both ends are checked because the value is used as an index: SDL_NUM_SCANCODES itself is
  // already one past the last slot.
  if (key < 0 || key >= SDL_NUM_SCANCODES) return 0;
  return table[key];
}

// Tells the keys that act on other keys or on the keyboard's state and type no text themselves.
// sdl_keys::char_of answers key_types_nothing for them, ahead of its tests on the key symbol.
// Unlike set1_code it needs no range check, since the value is compared and never used as an
// index.
bool is_modifier_key(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    // The lock keys count as well, though they switch a state and need not be held down.
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
    // This one has no row in the table: set1_code gives 0 for it, yet it is still known here as a
    // modifier.
    case SDL_SCANCODE_MODE:
      return true;
    // Values outside SDL's range end up here too, as does the menu key, which has a code but
    // modifies nothing.
    default:
      return false;
  }
}
