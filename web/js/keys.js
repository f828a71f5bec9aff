// The keys: each KeyboardEvent.code to the set-1 make code a PC keyboard
// sends, as the desktop host maps its keys, and the character a key event
// gives the console input.

// The key table: KeyboardEvent.code to make code. tests/platform/pc_keys_test.cpp
// holds the lines between the two markers to the program's own table
// (src/platform/pc/keys.h).
// pc-key-table begin
export const makeCodes = {
  Escape: 1, Digit1: 2, Digit2: 3, Digit3: 4, Digit4: 5, Digit5: 6, Digit6: 7, Digit7: 8,
  Digit8: 9, Digit9: 10, Digit0: 11, Minus: 12, Equal: 13, Backspace: 14,
  Tab: 15, KeyQ: 16, KeyW: 17, KeyE: 18, KeyR: 19, KeyT: 20, KeyY: 21, KeyU: 22, KeyI: 23,
  KeyO: 24, KeyP: 25, BracketLeft: 26, BracketRight: 27, Enter: 28, NumpadEnter: 28,
  ControlLeft: 29, ControlRight: 29,
  KeyA: 30, KeyS: 31, KeyD: 32, KeyF: 33, KeyG: 34, KeyH: 35, KeyJ: 36, KeyK: 37, KeyL: 38,
  Semicolon: 39, Quote: 40, Backquote: 41, ShiftLeft: 42, Backslash: 43,
  KeyZ: 44, KeyX: 45, KeyC: 46, KeyV: 47, KeyB: 48, KeyN: 49, KeyM: 50, Comma: 51,
  Period: 52, Slash: 53, NumpadDivide: 53, ShiftRight: 54, NumpadMultiply: 55,
  AltLeft: 56, AltRight: 56, Space: 57, CapsLock: 58,
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
  F11: 87, F12: 88, NumLock: 69, ScrollLock: 70, PrintScreen: 55, Pause: 69,
  Numpad7: 71, Home: 71, Numpad8: 72, ArrowUp: 72, Numpad9: 73, PageUp: 73,
  NumpadSubtract: 74, Numpad4: 75, ArrowLeft: 75, Numpad5: 76, Numpad6: 77, ArrowRight: 77,
  NumpadAdd: 78, Numpad1: 79, End: 79, Numpad2: 80, ArrowDown: 80, Numpad3: 81,
  PageDown: 81, Numpad0: 82, Insert: 82, NumpadDecimal: 83, Delete: 83,
  IntlBackslash: 86, MetaLeft: 91, MetaRight: 92, ContextMenu: 93
};
// pc-key-table end
const modifierCodes = {
  ShiftLeft: 1, ShiftRight: 1, ControlLeft: 1, ControlRight: 1, AltLeft: 1, AltRight: 1,
  MetaLeft: 1, MetaRight: 1, CapsLock: 1, NumLock: 1, ScrollLock: 1,
};
// Keys the browser keeps (reload, its fullscreen, its tools); the game
// still hears them.
export const browserCodes = { F5: 1, F11: 1, F12: 1 };

// The character a key gives the console input: -1 for none (the game then
// reads 0 and the make code), -2 for a key that gives it nothing at all.
export const typesNothing = -2;
export function charOf(e) {
  if (modifierCodes[e.code]) return typesNothing;
  switch (e.key) {
    case 'Enter':
      return 13;
    case 'Escape':
      return 27;
    case 'Backspace':
      return 8;
    case 'Tab':
      return 9;
  }
  if (e.key.length === 1) {
    const c = e.key.charCodeAt(0);
    if (e.ctrlKey || e.metaKey || c < 32 || c > 126) return typesNothing;
    return c;
  }
  if (e.key === 'Dead' || e.key === 'Compose') return typesNothing;
  return -1;
}
