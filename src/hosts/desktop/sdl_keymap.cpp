// One row per key: SDL's position and the PC key in its place.
#include "hosts/desktop/sdl_keymap.h"

#include <array>

#include "platform/pc/keys.h"

namespace {

// The rows are only the source for build_table. Lookups go to the finished table and do not search
// here, so the order of the rows is free as long as no key has two of them.
struct key_row {
  // Becomes an index into the table, so it must be at least 0 and below SDL_NUM_SCANCODES.
  SDL_Scancode key;
  // 0 is what set1_code gives for a key without a row, so a row with code 0 would have no effect.
  uint8_t code;
};

// Being constexpr, the whole list is worked out at compile time, pc_make included, and a code too
// large for a uint8_t stops the build as a narrowing conversion. Two positions may share a code,
// as SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH do, so a code cannot be turned back into
// one SDL key.
constexpr key_row rows[] = {
    // Top row.
    {SDL_SCANCODE_ESCAPE, pc_make("Escape")},
    {SDL_SCANCODE_1, pc_make("Digit1")},
    {SDL_SCANCODE_2, pc_make("Digit2")},
    {SDL_SCANCODE_3, pc_make("Digit3")},
    {SDL_SCANCODE_4, pc_make("Digit4")},
    {SDL_SCANCODE_5, pc_make("Digit5")},
    {SDL_SCANCODE_6, pc_make("Digit6")},
    {SDL_SCANCODE_7, pc_make("Digit7")},
    {SDL_SCANCODE_8, pc_make("Digit8")},
    {SDL_SCANCODE_9, pc_make("Digit9")},
    {SDL_SCANCODE_0, pc_make("Digit0")},
    {SDL_SCANCODE_MINUS, pc_make("Minus")},
    {SDL_SCANCODE_EQUALS, pc_make("Equal")},
    {SDL_SCANCODE_BACKSPACE, pc_make("Backspace")},
    // Second row.
    {SDL_SCANCODE_TAB, pc_make("Tab")},
    {SDL_SCANCODE_Q, pc_make("KeyQ")},
    {SDL_SCANCODE_W, pc_make("KeyW")},
    {SDL_SCANCODE_E, pc_make("KeyE")},
    {SDL_SCANCODE_R, pc_make("KeyR")},
    {SDL_SCANCODE_T, pc_make("KeyT")},
    {SDL_SCANCODE_Y, pc_make("KeyY")},
    {SDL_SCANCODE_U, pc_make("KeyU")},
    {SDL_SCANCODE_I, pc_make("KeyI")},
    {SDL_SCANCODE_O, pc_make("KeyO")},
    {SDL_SCANCODE_P, pc_make("KeyP")},
    {SDL_SCANCODE_LEFTBRACKET, pc_make("BracketLeft")},
    {SDL_SCANCODE_RIGHTBRACKET, pc_make("BracketRight")},
    {SDL_SCANCODE_RETURN, pc_make("Enter")},
    {SDL_SCANCODE_KP_ENTER, pc_make("NumpadEnter")},
    {SDL_SCANCODE_LCTRL, pc_make("ControlLeft")},
    {SDL_SCANCODE_RCTRL, pc_make("ControlRight")},
    // Home row.
    {SDL_SCANCODE_A, pc_make("KeyA")},
    {SDL_SCANCODE_S, pc_make("KeyS")},
    {SDL_SCANCODE_D, pc_make("KeyD")},
    {SDL_SCANCODE_F, pc_make("KeyF")},
    {SDL_SCANCODE_G, pc_make("KeyG")},
    {SDL_SCANCODE_H, pc_make("KeyH")},
    {SDL_SCANCODE_J, pc_make("KeyJ")},
    {SDL_SCANCODE_K, pc_make("KeyK")},
    {SDL_SCANCODE_L, pc_make("KeyL")},
    {SDL_SCANCODE_SEMICOLON, pc_make("Semicolon")},
    {SDL_SCANCODE_APOSTROPHE, pc_make("Quote")},
    {SDL_SCANCODE_GRAVE, pc_make("Backquote")},
    {SDL_SCANCODE_LSHIFT, pc_make("ShiftLeft")},
    {SDL_SCANCODE_BACKSLASH, pc_make("Backslash")},
    {SDL_SCANCODE_NONUSHASH, pc_make("Backslash")},  // the same key on an ISO keyboard
    // Bottom row.
    {SDL_SCANCODE_Z, pc_make("KeyZ")},
    {SDL_SCANCODE_X, pc_make("KeyX")},
    {SDL_SCANCODE_C, pc_make("KeyC")},
    {SDL_SCANCODE_V, pc_make("KeyV")},
    {SDL_SCANCODE_B, pc_make("KeyB")},
    {SDL_SCANCODE_N, pc_make("KeyN")},
    {SDL_SCANCODE_M, pc_make("KeyM")},
    {SDL_SCANCODE_COMMA, pc_make("Comma")},
    {SDL_SCANCODE_PERIOD, pc_make("Period")},
    {SDL_SCANCODE_SLASH, pc_make("Slash")},
    {SDL_SCANCODE_KP_DIVIDE, pc_make("NumpadDivide")},
    {SDL_SCANCODE_RSHIFT, pc_make("ShiftRight")},
    {SDL_SCANCODE_KP_MULTIPLY, pc_make("NumpadMultiply")},
    {SDL_SCANCODE_LALT, pc_make("AltLeft")},
    {SDL_SCANCODE_RALT, pc_make("AltRight")},
    {SDL_SCANCODE_SPACE, pc_make("Space")},
    {SDL_SCANCODE_CAPSLOCK, pc_make("CapsLock")},
    // Function keys.
    {SDL_SCANCODE_F1, pc_make("F1")},
    {SDL_SCANCODE_F2, pc_make("F2")},
    {SDL_SCANCODE_F3, pc_make("F3")},
    {SDL_SCANCODE_F4, pc_make("F4")},
    {SDL_SCANCODE_F5, pc_make("F5")},
    {SDL_SCANCODE_F6, pc_make("F6")},
    {SDL_SCANCODE_F7, pc_make("F7")},
    {SDL_SCANCODE_F8, pc_make("F8")},
    {SDL_SCANCODE_F9, pc_make("F9")},
    {SDL_SCANCODE_F10, pc_make("F10")},
    {SDL_SCANCODE_F11, pc_make("F11")},
    {SDL_SCANCODE_F12, pc_make("F12")},
    {SDL_SCANCODE_NUMLOCKCLEAR, pc_make("NumLock")},
    {SDL_SCANCODE_SCROLLLOCK, pc_make("ScrollLock")},
    // Pause is not in the table: it sends its make and break codes at once
    // (pause_codes).
    {SDL_SCANCODE_PRINTSCREEN, pc_make("PrintScreen")},
    {SDL_SCANCODE_SYSREQ, pc_make("SysRq")},
    // Keypad, and the separate block that sends the same codes.
    {SDL_SCANCODE_KP_7, pc_make("Numpad7")},
    {SDL_SCANCODE_HOME, pc_make("Home")},
    {SDL_SCANCODE_KP_8, pc_make("Numpad8")},
    {SDL_SCANCODE_UP, pc_make("ArrowUp")},
    {SDL_SCANCODE_KP_9, pc_make("Numpad9")},
    {SDL_SCANCODE_PAGEUP, pc_make("PageUp")},
    {SDL_SCANCODE_KP_MINUS, pc_make("NumpadSubtract")},
    {SDL_SCANCODE_KP_4, pc_make("Numpad4")},
    {SDL_SCANCODE_LEFT, pc_make("ArrowLeft")},
    {SDL_SCANCODE_KP_5, pc_make("Numpad5")},
    {SDL_SCANCODE_KP_6, pc_make("Numpad6")},
    {SDL_SCANCODE_RIGHT, pc_make("ArrowRight")},
    {SDL_SCANCODE_KP_PLUS, pc_make("NumpadAdd")},
    {SDL_SCANCODE_KP_1, pc_make("Numpad1")},
    {SDL_SCANCODE_END, pc_make("End")},
    {SDL_SCANCODE_KP_2, pc_make("Numpad2")},
    {SDL_SCANCODE_DOWN, pc_make("ArrowDown")},
    {SDL_SCANCODE_KP_3, pc_make("Numpad3")},
    {SDL_SCANCODE_PAGEDOWN, pc_make("PageDown")},
    {SDL_SCANCODE_KP_0, pc_make("Numpad0")},
    {SDL_SCANCODE_INSERT, pc_make("Insert")},
    {SDL_SCANCODE_KP_PERIOD, pc_make("NumpadDecimal")},
    {SDL_SCANCODE_DELETE, pc_make("Delete")},
    // The 102nd key of an ISO keyboard and the Windows keys.
    {SDL_SCANCODE_NONUSBACKSLASH, pc_make("IntlBackslash")},
    {SDL_SCANCODE_LGUI, pc_make("MetaLeft")},
    {SDL_SCANCODE_RGUI, pc_make("MetaRight")},
    {SDL_SCANCODE_APPLICATION, pc_make("ContextMenu")},
    // The further keys of Brazilian and Japanese keyboards.
    {SDL_SCANCODE_INTERNATIONAL1, pc_make("IntlRo")},      // ABNT2 / ?, JIS Ro
    {SDL_SCANCODE_INTERNATIONAL2, pc_make("KanaMode")},    // Katakana / Hiragana
    {SDL_SCANCODE_INTERNATIONAL3, pc_make("IntlYen")},     // Yen
    {SDL_SCANCODE_INTERNATIONAL4, pc_make("Convert")},     // Henkan
    {SDL_SCANCODE_INTERNATIONAL5, pc_make("NonConvert")},  // Muhenkan
    {SDL_SCANCODE_KP_COMMA, pc_make("NumpadComma")},       // ABNT2 keypad point
};

// Turns the rows into an array indexed by scancode, so that a lookup costs one read however many
// keys there are. SDL_SCANCODE_A is 4, for example, so its row fills t[4] with the code of KeyA.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> build_table() {
  // The braces set every entry to 0 first; positions without a row, such as SDL_SCANCODE_PAUSE,
  // keep that 0 as their answer.
  std::array<uint8_t, SDL_NUM_SCANCODES> t{};
  // If a key were listed twice, the later row would win silently. A key outside the array would be
  // an error at compile time, because the table is a constexpr.
  for (const key_row& r : rows) t[r.key] = r.code;
  return t;
}

// Built by the compiler, so it needs no set-up at start and can be read from the first event on.
// It never changes afterwards.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> table = build_table();

}  // namespace

// SDL_SCANCODE_UNKNOWN is 0 and passes the range check, but has no row, so it gives 0 like any
// other unlisted key.
uint8_t set1_code(SDL_Scancode key) {
  // SDL_NUM_SCANCODES is itself a value of the enum, one past the last entry, so the upper test
  // must be >= and not >. Without this check such a value would read outside the table.
  if (key < 0 || key >= SDL_NUM_SCANCODES) return 0;
  return table[key];
}

// Goes by position and does not consult the table, so a key can be a modifier here and still have
// no code: SDL_SCANCODE_MODE gives true although set1_code returns 0 for it. A modifier added to
// the rows has to be added here as well.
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
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
    case SDL_SCANCODE_MODE:
      return true;
    // Everything else counts as an ordinary key, values out of range and SDL_SCANCODE_APPLICATION
    // included.
    default:
      return false;
  }
}
