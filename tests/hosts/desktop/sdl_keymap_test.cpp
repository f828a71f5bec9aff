// Every key of a PC keyboard, as SDL reports it to the desktop host, gives
// the game the set-1 scan codes the PC's keyboard controller gave it.
#include "hosts/desktop/sdl_keymap.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "hosts/desktop/sdl_input.h"
#include "platform/host.h"
#include "platform/setup.h"

namespace {

std::vector<int> got;
void record(uint8_t code) { got.push_back(code); }

SDL_Event key_event(Uint32 type, SDL_Scancode s, SDL_Keycode sym, Uint16 mod, Uint8 repeat) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = s;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

// The codes the key sink receives for one event.
std::vector<int> codes_of(sdl_keys& keys, const SDL_Event& e) {
  got.clear();
  keys.handle(e);
  return got;
}

// A key of the PC keyboard: its make code as the keyboard sends it, e0 when
// the keyboard puts 224 before it (the host leaves the prefix out: the game
// discards it), and whether the desktop takes the key for itself.
struct pc_key {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode sym;
  int make;
  bool e0;
  bool desktop;
};

// A 105-key keyboard (the 104 of the US layout and the ISO keyboard's
// 102nd and 105th keys), row by row, then the extra keys of Brazilian and
// Japanese keyboards. Print Screen and Pause follow on their own.
const pc_key keyboard[] = {
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x01, false, false},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, 0x3B, false, false},
    {"F2", SDL_SCANCODE_F2, SDLK_F2, 0x3C, false, false},
    {"F3", SDL_SCANCODE_F3, SDLK_F3, 0x3D, false, false},
    {"F4", SDL_SCANCODE_F4, SDLK_F4, 0x3E, false, false},
    {"F5", SDL_SCANCODE_F5, SDLK_F5, 0x3F, false, false},
    {"F6", SDL_SCANCODE_F6, SDLK_F6, 0x40, false, false},
    {"F7", SDL_SCANCODE_F7, SDLK_F7, 0x41, false, false},
    {"F8", SDL_SCANCODE_F8, SDLK_F8, 0x42, false, false},
    {"F9", SDL_SCANCODE_F9, SDLK_F9, 0x43, false, false},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, 0x44, false, false},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, 0x57, false, true},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, 0x58, false, true},
    {"Scroll Lock", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, 0x46, false, false},

    {"`", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0x29, false, false},
    {"1", SDL_SCANCODE_1, SDLK_1, 0x02, false, false},
    {"2", SDL_SCANCODE_2, SDLK_2, 0x03, false, false},
    {"3", SDL_SCANCODE_3, SDLK_3, 0x04, false, false},
    {"4", SDL_SCANCODE_4, SDLK_4, 0x05, false, false},
    {"5", SDL_SCANCODE_5, SDLK_5, 0x06, false, false},
    {"6", SDL_SCANCODE_6, SDLK_6, 0x07, false, false},
    {"7", SDL_SCANCODE_7, SDLK_7, 0x08, false, false},
    {"8", SDL_SCANCODE_8, SDLK_8, 0x09, false, false},
    {"9", SDL_SCANCODE_9, SDLK_9, 0x0A, false, false},
    {"0", SDL_SCANCODE_0, SDLK_0, 0x0B, false, false},
    {"-", SDL_SCANCODE_MINUS, SDLK_MINUS, 0x0C, false, false},
    {"=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0x0D, false, false},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0x0E, false, false},

    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0x0F, false, false},
    {"Q", SDL_SCANCODE_Q, SDLK_q, 0x10, false, false},
    {"W", SDL_SCANCODE_W, SDLK_w, 0x11, false, false},
    {"E", SDL_SCANCODE_E, SDLK_e, 0x12, false, false},
    {"R", SDL_SCANCODE_R, SDLK_r, 0x13, false, false},
    {"T", SDL_SCANCODE_T, SDLK_t, 0x14, false, false},
    {"Y", SDL_SCANCODE_Y, SDLK_y, 0x15, false, false},
    {"U", SDL_SCANCODE_U, SDLK_u, 0x16, false, false},
    {"I", SDL_SCANCODE_I, SDLK_i, 0x17, false, false},
    {"O", SDL_SCANCODE_O, SDLK_o, 0x18, false, false},
    {"P", SDL_SCANCODE_P, SDLK_p, 0x19, false, false},
    {"[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 0x1A, false, false},
    {"]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 0x1B, false, false},
    {"\\ (US)", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 0x2B, false, false},

    {"Caps Lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 0x3A, false, false},
    {"A", SDL_SCANCODE_A, SDLK_a, 0x1E, false, false},
    {"S", SDL_SCANCODE_S, SDLK_s, 0x1F, false, false},
    {"D", SDL_SCANCODE_D, SDLK_d, 0x20, false, false},
    {"F", SDL_SCANCODE_F, SDLK_f, 0x21, false, false},
    {"G", SDL_SCANCODE_G, SDLK_g, 0x22, false, false},
    {"H", SDL_SCANCODE_H, SDLK_h, 0x23, false, false},
    {"J", SDL_SCANCODE_J, SDLK_j, 0x24, false, false},
    {"K", SDL_SCANCODE_K, SDLK_k, 0x25, false, false},
    {"L", SDL_SCANCODE_L, SDLK_l, 0x26, false, false},
    {";", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0x27, false, false},
    {"'", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0x28, false, false},
    {"# (ISO)", SDL_SCANCODE_NONUSHASH, SDLK_HASH, 0x2B, false, false},
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0x1C, false, false},

    {"Left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0x2A, false, false},
    {"\\ (ISO)", SDL_SCANCODE_NONUSBACKSLASH, SDLK_BACKSLASH, 0x56, false, false},
    {"Z", SDL_SCANCODE_Z, SDLK_z, 0x2C, false, false},
    {"X", SDL_SCANCODE_X, SDLK_x, 0x2D, false, false},
    {"C", SDL_SCANCODE_C, SDLK_c, 0x2E, false, false},
    {"V", SDL_SCANCODE_V, SDLK_v, 0x2F, false, false},
    {"B", SDL_SCANCODE_B, SDLK_b, 0x30, false, false},
    {"N", SDL_SCANCODE_N, SDLK_n, 0x31, false, false},
    {"M", SDL_SCANCODE_M, SDLK_m, 0x32, false, false},
    {",", SDL_SCANCODE_COMMA, SDLK_COMMA, 0x33, false, false},
    {".", SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0x34, false, false},
    {"/", SDL_SCANCODE_SLASH, SDLK_SLASH, 0x35, false, false},
    {"Right Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0x36, false, false},

    {"Left Ctrl", SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0x1D, false, false},
    {"Left Windows", SDL_SCANCODE_LGUI, SDLK_LGUI, 0x5B, true, true},
    {"Left Alt", SDL_SCANCODE_LALT, SDLK_LALT, 0x38, false, true},
    {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0x39, false, false},
    {"Right Alt", SDL_SCANCODE_RALT, SDLK_RALT, 0x38, true, true},
    {"Right Windows", SDL_SCANCODE_RGUI, SDLK_RGUI, 0x5C, true, true},
    {"Menu", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, 0x5D, true, false},
    {"Right Ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0x1D, true, false},

    {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0x52, true, false},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0x47, true, false},
    {"Page Up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0x49, true, false},
    {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0x53, true, false},
    {"End", SDL_SCANCODE_END, SDLK_END, 0x4F, true, false},
    {"Page Down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0x51, true, false},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, 0x48, true, false},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0x4B, true, false},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0x50, true, false},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0x4D, true, false},

    {"Num Lock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 0x45, false, false},
    {"Keypad /", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0x35, true, false},
    {"Keypad *", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 0x37, false, false},
    {"Keypad -", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0x4A, false, false},
    {"Keypad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, 0x47, false, false},
    {"Keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, 0x48, false, false},
    {"Keypad 9", SDL_SCANCODE_KP_9, SDLK_KP_9, 0x49, false, false},
    {"Keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0x4E, false, false},
    {"Keypad 4", SDL_SCANCODE_KP_4, SDLK_KP_4, 0x4B, false, false},
    {"Keypad 5", SDL_SCANCODE_KP_5, SDLK_KP_5, 0x4C, false, false},
    {"Keypad 6", SDL_SCANCODE_KP_6, SDLK_KP_6, 0x4D, false, false},
    {"Keypad 1", SDL_SCANCODE_KP_1, SDLK_KP_1, 0x4F, false, false},
    {"Keypad 2", SDL_SCANCODE_KP_2, SDLK_KP_2, 0x50, false, false},
    {"Keypad 3", SDL_SCANCODE_KP_3, SDLK_KP_3, 0x51, false, false},
    {"Keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, 0x52, false, false},
    {"Keypad .", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0x53, false, false},
    {"Keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0x1C, true, false},

    // Alt+Print Screen: Alt is the desktop's, so SysRq only ever comes alone
    // where a window system reports it without Alt.
    {"SysRq", SDL_SCANCODE_SYSREQ, SDLK_SYSREQ, 0x54, false, false},
    {"ABNT2 /", SDL_SCANCODE_INTERNATIONAL1, SDLK_SLASH, 0x73, false, false},
    {"Katakana", SDL_SCANCODE_INTERNATIONAL2, SDLK_UNKNOWN, 0x70, false, false},
    {"Yen", SDL_SCANCODE_INTERNATIONAL3, SDLK_UNKNOWN, 0x7D, false, false},
    {"Henkan", SDL_SCANCODE_INTERNATIONAL4, SDLK_UNKNOWN, 0x79, false, false},
    {"Muhenkan", SDL_SCANCODE_INTERNATIONAL5, SDLK_UNKNOWN, 0x7B, false, false},
    {"ABNT2 keypad .", SDL_SCANCODE_KP_COMMA, SDLK_KP_COMMA, 0x7E, false, false},
};

TEST(SdlKeymap, EveryKeyGivesItsMakeAndBreakCodes) {
  plat_reset();
  plat_set_key_sink(record);
  for (const pc_key& k : keyboard) {
    SCOPED_TRACE(k.name);
    sdl_keys keys;
    std::vector<int> make{k.make}, brk{k.make + 128};
    if (k.desktop) make = brk = {};  // never reaches the game
    EXPECT_EQ(codes_of(keys, key_event(SDL_KEYDOWN, k.scancode, k.sym, 0, 0)), make);
    // Held: the keyboard repeats the make code.
    EXPECT_EQ(codes_of(keys, key_event(SDL_KEYDOWN, k.scancode, k.sym, 0, 1)), make);
    EXPECT_EQ(codes_of(keys, key_event(SDL_KEYUP, k.scancode, k.sym, 0, 0)), brk);
    // The desktop's keys too have their PC codes in the table.
    EXPECT_EQ(set1_code(k.scancode), k.make);
  }
  plat_reset();
}

TEST(SdlKeymap, PrintScreenAndPause) {
  const struct {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    std::vector<int> press, repeat, release;
  } cases[] = {
      // 224 42 224 55 ... 224 183 224 170: Keypad *'s codes after the prefixes
      // and a Shift of its own, which is left out.
      {"Print Screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, {55}, {55}, {183}},
      // 225 29 69 225 157 197 as it goes down; no repeat and nothing after.
      {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, {29, 69, 157, 197}, {}, {}},
  };
  plat_reset();
  plat_set_key_sink(record);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sdl_keys keys;
    EXPECT_EQ(codes_of(keys, key_event(SDL_KEYDOWN, c.scancode, c.sym, 0, 0)), c.press);
    EXPECT_EQ(codes_of(keys, key_event(SDL_KEYDOWN, c.scancode, c.sym, 0, 1)), c.repeat);
    EXPECT_EQ(codes_of(keys, key_event(SDL_KEYUP, c.scancode, c.sym, 0, 0)), c.release);
  }
  plat_reset();
}

// The table holds the keys above and no others: a key added to it without
// its row here, or a key SDL reports that the table drops, shows.
TEST(SdlKeymap, TableHoldsExactlyThePcKeys) {
  std::set<int> listed{SDL_SCANCODE_PRINTSCREEN};
  for (const pc_key& k : keyboard) listed.insert(k.scancode);
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    bool has_code = set1_code(static_cast<SDL_Scancode>(s)) != 0;
    EXPECT_EQ(has_code, listed.count(s) == 1) << SDL_GetScancodeName(static_cast<SDL_Scancode>(s));
  }
  EXPECT_EQ(set1_code(static_cast<SDL_Scancode>(-1)), 0);
  EXPECT_EQ(set1_code(SDL_NUM_SCANCODES), 0);
}

// Name entry reads characters: what each key gives the console input while
// no key sink is installed (text keys give theirs as SDL_TEXTINPUT).
TEST(SdlKeymap, ConsoleInputOfKeysWithoutText) {
  const struct {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    std::vector<int> chars;
  } cases[] = {
      {"A", SDL_SCANCODE_A, SDLK_a, 0, {}},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, {13}},
      {"Keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, {13}},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, {27}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, {8}},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, {9}},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, {0, 72}},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, {0, 59}},
      {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, {0, 83}},
      {"Keypad 8, Num Lock on", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, {}},
      {"Keypad 8, Num Lock off", SDL_SCANCODE_KP_8, SDLK_UP, 0, {0, 72}},
      {"Keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, {}},
      {"Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, {}},
      {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat_reset();
    sdl_keys keys;
    keys.handle(key_event(SDL_KEYDOWN, c.scancode, c.sym, c.mod, 0));
    keys.handle(key_event(SDL_KEYUP, c.scancode, c.sym, c.mod, 0));
    std::vector<int> chars;
    while (plat_has_char()) chars.push_back(plat_getch());
    EXPECT_EQ(chars, c.chars);
  }
  plat_reset();
}

}  // namespace
