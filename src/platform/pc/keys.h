// The PC keyboard's keys by position, each with the set-1 make code it
// sends; the keys of the extended block (the separate arrows, right Ctrl and
// Alt ...) with the code of their keypad or left-hand twin, without the 224
// prefix, which the game would discard anyway. Positions are named as a
// browser's KeyboardEvent.code names them; every host's key map reads its
// codes from here, and a test holds the page's own table (web/js/keys.js) to it.
#pragma once

#include <cstdint>
#include <string_view>

struct pc_key {
  std::string_view name;
  uint8_t make;
};

inline constexpr pc_key pc_keys[] = {
    // Top row.
    {"Escape", 1},
    {"Digit1", 2},
    {"Digit2", 3},
    {"Digit3", 4},
    {"Digit4", 5},
    {"Digit5", 6},
    {"Digit6", 7},
    {"Digit7", 8},
    {"Digit8", 9},
    {"Digit9", 10},
    {"Digit0", 11},
    {"Minus", 12},
    {"Equal", 13},
    {"Backspace", 14},
    // Second row.
    {"Tab", 15},
    {"KeyQ", 16},
    {"KeyW", 17},
    {"KeyE", 18},
    {"KeyR", 19},
    {"KeyT", 20},
    {"KeyY", 21},
    {"KeyU", 22},
    {"KeyI", 23},
    {"KeyO", 24},
    {"KeyP", 25},
    {"BracketLeft", 26},
    {"BracketRight", 27},
    {"Enter", 28},
    {"NumpadEnter", 28},
    {"ControlLeft", 29},
    {"ControlRight", 29},
    // Home row.
    {"KeyA", 30},
    {"KeyS", 31},
    {"KeyD", 32},
    {"KeyF", 33},
    {"KeyG", 34},
    {"KeyH", 35},
    {"KeyJ", 36},
    {"KeyK", 37},
    {"KeyL", 38},
    {"Semicolon", 39},
    {"Quote", 40},
    {"Backquote", 41},
    {"ShiftLeft", 42},
    {"Backslash", 43},
    // Bottom row.
    {"KeyZ", 44},
    {"KeyX", 45},
    {"KeyC", 46},
    {"KeyV", 47},
    {"KeyB", 48},
    {"KeyN", 49},
    {"KeyM", 50},
    {"Comma", 51},
    {"Period", 52},
    {"Slash", 53},
    {"NumpadDivide", 53},
    {"ShiftRight", 54},
    {"NumpadMultiply", 55},
    {"AltLeft", 56},
    {"AltRight", 56},
    {"Space", 57},
    {"CapsLock", 58},
    // Function keys and locks.
    {"F1", 59},
    {"F2", 60},
    {"F3", 61},
    {"F4", 62},
    {"F5", 63},
    {"F6", 64},
    {"F7", 65},
    {"F8", 66},
    {"F9", 67},
    {"F10", 68},
    {"F11", 87},
    {"F12", 88},
    {"NumLock", 69},
    {"ScrollLock", 70},
    // Print Screen sends 224 42 224 55 (a Shift of its own, then its code):
    // its code after the prefix. Alt+Print Screen is SysRq.
    {"PrintScreen", 55},
    {"SysRq", 84},
    // Keypad, and the separate block that sends the same codes.
    {"Numpad7", 71},
    {"Home", 71},
    {"Numpad8", 72},
    {"ArrowUp", 72},
    {"Numpad9", 73},
    {"PageUp", 73},
    {"NumpadSubtract", 74},
    {"Numpad4", 75},
    {"ArrowLeft", 75},
    {"Numpad5", 76},
    {"Numpad6", 77},
    {"ArrowRight", 77},
    {"NumpadAdd", 78},
    {"Numpad1", 79},
    {"End", 79},
    {"Numpad2", 80},
    {"ArrowDown", 80},
    {"Numpad3", 81},
    {"PageDown", 81},
    {"Numpad0", 82},
    {"Insert", 82},
    {"NumpadDecimal", 83},
    {"Delete", 83},
    // The 102nd key of an ISO keyboard and the Windows keys.
    {"IntlBackslash", 86},
    {"MetaLeft", 91},
    {"MetaRight", 92},
    {"ContextMenu", 93},
    // The further keys of Brazilian and Japanese keyboards.
    {"IntlRo", 115},       // ABNT2 / ?, JIS Ro
    {"KanaMode", 112},     // Katakana / Hiragana
    {"IntlYen", 125},      // Yen
    {"Convert", 121},      // Henkan
    {"NonConvert", 123},   // Muhenkan
    {"NumpadComma", 126},  // ABNT2 keypad point
};

// Pause sends, as it goes down, Ctrl's and Num Lock's make and break codes
// behind 225 prefixes (left out like the 224 ones); it never repeats, and
// sends nothing as it comes up. It has no row above for that reason.
inline constexpr uint8_t pause_codes[] = {29, 69, 157, 197};

// The make code of the key at this position; 0 for a name not above.
constexpr uint8_t pc_make_of(std::string_view name) {
  for (const pc_key& k : pc_keys)
    if (k.name == name) return k.make;
  return 0;
}

// The same where the name is written in the code: a name not above does not
// compile.
consteval uint8_t pc_make(std::string_view name) {
  uint8_t make = pc_make_of(name);
  if (make == 0) throw "not a key of the PC keyboard";
  return make;
}
