// Which keys reach the game from the desktop host, and which the host or
// the desktop take for themselves.
#include "hosts/desktop/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/setup.h"

namespace {

std::vector<int> got;
void record(uint8_t code) { got.push_back(code); }

// One key event: "+" press, "-" release, with the modifiers held.
struct key_event {
  char dir;
  SDL_Scancode key;
  Uint16 mod;
};

SDL_Event make(const key_event& k) {
  SDL_Event e{};
  e.type = k.dir == '+' ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = k.key;
  e.key.keysym.mod = k.mod;
  return e;
}

TEST(SdlKeys, DesktopKeysNeverReachTheGame) {
  constexpr SDL_Scancode alt = SDL_SCANCODE_LALT, tab = SDL_SCANCODE_TAB,
                         enter = SDL_SCANCODE_RETURN, right = SDL_SCANCODE_RIGHT;
  const struct {
    const char* what;
    std::vector<key_event> events;
    std::vector<int> codes;  // what the key sink receives
    int fullscreen_toggles;
  } cases[] = {
      {"Alt", {{'+', alt, KMOD_LALT}, {'-', alt, 0}}, {}, 0},
      {"AltGr", {{'+', SDL_SCANCODE_RALT, KMOD_RALT}, {'-', SDL_SCANCODE_RALT, 0}}, {}, 0},
      {"Super", {{'+', SDL_SCANCODE_LGUI, KMOD_LGUI}, {'-', SDL_SCANCODE_LGUI, 0}}, {}, 0},
      {"Alt+Tab",
       {{'+', alt, KMOD_LALT}, {'+', tab, KMOD_LALT}, {'-', tab, KMOD_LALT}, {'-', alt, 0}},
       {},
       0},
      // Alt let go before Enter: Enter's release is still the host's.
      {"Alt+Enter",
       {{'+', alt, KMOD_LALT}, {'+', enter, KMOD_LALT}, {'-', alt, 0}, {'-', enter, 0}},
       {},
       1},
      {"F11, F12",
       {{'+', SDL_SCANCODE_F11, 0},
        {'-', SDL_SCANCODE_F11, 0},
        {'+', SDL_SCANCODE_F12, 0},
        {'-', SDL_SCANCODE_F12, 0}},
       {},
       1},
      // Alt whose press went to another window.
      {"Alt released", {{'-', alt, 0}}, {}, 0},
      {"Tab", {{'+', tab, 0}, {'-', tab, 0}}, {15, 143}, 0},
      {"Enter", {{'+', enter, 0}, {'-', enter, 0}}, {28, 156}, 0},
      {"Ctrl", {{'+', SDL_SCANCODE_LCTRL, KMOD_LCTRL}, {'-', SDL_SCANCODE_LCTRL, 0}}, {29, 157}, 0},
      // Held before Alt went down: its release reaches the game.
      {"Right, then Alt",
       {{'+', right, 0}, {'+', alt, KMOD_LALT}, {'-', right, KMOD_LALT}, {'-', alt, 0}},
       {77, 205},
       0},
  };
  plat_reset();
  plat_set_key_sink(record);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sdl_keys keys;
    got.clear();
    int toggles = 0;
    for (const key_event& k : c.events)
      if (keys.handle(make(k)) == key_action::toggle_fullscreen) ++toggles;
    EXPECT_EQ(got, c.codes);
    EXPECT_EQ(toggles, c.fullscreen_toggles);
  }
  plat_reset();
}

// Name entry reads characters: Alt combinations type nothing there either.
TEST(SdlKeys, DesktopKeysTypeNothing) {
  plat_reset();
  sdl_keys keys;
  keys.handle(make({'+', SDL_SCANCODE_LALT, KMOD_LALT}));
  keys.handle(make({'+', SDL_SCANCODE_TAB, KMOD_LALT}));
  keys.handle(make({'+', SDL_SCANCODE_RETURN, KMOD_LALT}));
  EXPECT_FALSE(plat_has_char());
  keys.handle(make({'+', SDL_SCANCODE_RETURN, 0}));
  EXPECT_EQ(plat_getch(), 13);
  plat_reset();
}

}  // namespace
