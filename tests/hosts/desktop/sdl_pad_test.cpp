// Game controllers through SDL, with SDL's virtual controller in place of a
// real one: the codes and characters each control gives, plugging in and
// out, and the desktop host delivering a held direction's repeats.
#include "hosts/desktop/sdl_pad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "hosts/desktop/sdl_host.h"
#include "platform/host.h"
#include "platform/setup.h"
#include "support/dummy_sdl_host.h"

namespace {

std::vector<int> got;
void record(uint8_t code) { got.push_back(code); }

using clock_type = sdl_pads::clock;

// SDL's virtual controller: its buttons and axes are SDL's controller
// buttons and axes, one for one.
struct virtual_pad {
  SDL_Joystick* joystick = nullptr;

  virtual_pad() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    // The virtual device's values can be set once it is open; the pads
    // open it again for themselves.
    if (index >= 0) joystick = SDL_JoystickOpen(index);
  }
  ~virtual_pad() { unplug(); }
  virtual_pad(const virtual_pad&) = delete;
  virtual_pad& operator=(const virtual_pad&) = delete;

  SDL_JoystickID id() const { return SDL_JoystickInstanceID(joystick); }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
  }
  void axis(SDL_GameControllerAxis a, int value) {
    SDL_JoystickSetVirtualAxis(joystick, a, static_cast<Sint16>(value));
  }
  // Device indices move up when a device before them goes: the one to
  // detach is found by its instance.
  void unplug() {
    if (joystick == nullptr) return;
    SDL_JoystickID me = id();
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == me) SDL_JoystickDetachVirtual(i);
  }
};

// SDL's events, handed to the pads as the host does.
void pump(sdl_pads& pads, clock_type::time_point now = clock_type::now()) {
  SDL_GameControllerUpdate();
  SDL_Event e;
  while (SDL_PollEvent(&e)) pads.handle(e, now);
}

class SdlPad : public testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    plat_reset();
    plat_set_key_sink(record);
    got.clear();
    pads.open();
    pump(pads);
  }
  void TearDown() override {
    pads.close();
    SDL_Quit();
    plat_reset();
  }
  sdl_pads pads;
};

TEST_F(SdlPad, ControlsGiveTheKeyboardsCodes) {
  virtual_pad pad;
  ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
  pump(pads);
  const struct {
    const char* what;
    SDL_GameControllerButton button;
    SDL_GameControllerAxis axis;
    int value;
    std::vector<int> codes;  // press, then release
  } cases[] = {
      {"A", SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_INVALID, 0, {57, 185}},
      {"B", SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_AXIS_INVALID, 0, {1, 129}},
      {"Back", SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_AXIS_INVALID, 0, {1, 129}},
      {"Start", SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_AXIS_INVALID, 0, {28, 156}},
      {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_AXIS_INVALID, 0, {72, 200}},
      {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_AXIS_INVALID, 0, {80, 208}},
      {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_INVALID, 0, {75, 203}},
      {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_AXIS_INVALID, 0, {77, 205}},
      {"X", SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_AXIS_INVALID, 0, {}},
      {"stick left", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, -30000, {75, 203}},
      {"stick right", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, 30000, {77, 205}},
      {"stick up", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTY, -30000, {72, 200}},
      {"stick down", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTY, 30000, {80, 208}},
      {"stick nudged", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, 8000, {}},
      {"right stick", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_RIGHTX, 30000, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    got.clear();
    if (c.button != SDL_CONTROLLER_BUTTON_INVALID) {
      pad.button(c.button, true);
      pump(pads);
      pad.button(c.button, false);
    } else {
      pad.axis(c.axis, c.value);
      pump(pads);
      pad.axis(c.axis, 0);
    }
    pump(pads);
    EXPECT_EQ(got, c.codes);
  }
}

// Without a key sink (name entry) a pad types no name: A and Start end it
// as Enter does, B and Back as Esc does, and an arrow gives the pair of an
// extended key, which name entry drops.
TEST_F(SdlPad, NameEntryGetsCharactersThatEndIt) {
  plat_set_key_sink(nullptr);
  virtual_pad pad;
  ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
  pump(pads);
  const struct {
    SDL_GameControllerButton button;
    std::vector<int> chars;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, {13}},
      {SDL_CONTROLLER_BUTTON_START, {13}},
      {SDL_CONTROLLER_BUTTON_B, {27}},
      {SDL_CONTROLLER_BUTTON_BACK, {27}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {0, 75}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    pad.button(c.button, true);
    pump(pads);
    pad.button(c.button, false);
    pump(pads);
    std::vector<int> chars;
    while (plat_has_char()) chars.push_back(plat_getch());
    EXPECT_EQ(chars, c.chars);
  }
}

TEST_F(SdlPad, PlugInAndOutWhileRunning) {
  {
    virtual_pad first;
    ASSERT_NE(first.joystick, nullptr) << SDL_GetError();
    pump(pads);
    first.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pump(pads);
    EXPECT_EQ(got, std::vector<int>({77}));
    // A second pad beside it, holding the same arrow and Start.
    virtual_pad second;
    ASSERT_NE(second.joystick, nullptr) << SDL_GetError();
    pump(pads);
    second.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    second.button(SDL_CONTROLLER_BUTTON_START, true);
    pump(pads);
    EXPECT_EQ(got, std::vector<int>({77, 28}));
    // Its removal, as SDL announces it before any release: what it held
    // alone is let go at once, and the repeat of the first pad's arrow,
    // pressed earlier, was ended by Start's press.
    got.clear();
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = second.id();
    EXPECT_TRUE(pads.handle(gone, clock_type::now()));
    EXPECT_EQ(got, std::vector<int>({156}));
    second.unplug();
    pump(pads);
    EXPECT_EQ(got, std::vector<int>({156})) << "nothing more of the pad that went";
    // The first one, unplugged while its arrow is held, lets it go.
    first.unplug();
    pump(pads);
    EXPECT_EQ(got, std::vector<int>({156, 205}));
    EXPECT_EQ(pads.next_repeat(), clock_type::time_point::max());
  }
  // Plugged in again, a pad plays as before.
  got.clear();
  virtual_pad again;
  ASSERT_NE(again.joystick, nullptr) << SDL_GetError();
  pump(pads);
  again.button(SDL_CONTROLLER_BUTTON_A, true);
  pump(pads);
  again.button(SDL_CONTROLLER_BUTTON_A, false);
  pump(pads);
  EXPECT_EQ(got, std::vector<int>({57, 185}));
}

// A controller plugged in before the pads open is announced to them too.
TEST_F(SdlPad, PadsPluggedInAtStartCount) {
  pads.close();
  virtual_pad pad;
  ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
  pads.open();
  pump(pads);
  pad.button(SDL_CONTROLLER_BUTTON_B, true);
  pump(pads);
  EXPECT_EQ(got, std::vector<int>({1}));
  // Closing lets go of what it held.
  pads.close();
  EXPECT_EQ(got, std::vector<int>({1, 129}));
}

// The desktop host itself, on SDL's dummy video driver: a held direction
// repeats inside delay, on the host's own clock, and wait_event returns
// for a pad's press.
TEST(SdlPadHost, HeldDirectionRepeatsInsideDelay) {
  std::unique_ptr<host> h = dummy_sdl_host(record);
  got.clear();
  ASSERT_TRUE(h->open_display());
  virtual_pad pad;
  ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
  h->delay(20);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  h->wait_event();
  EXPECT_EQ(got, std::vector<int>({80}));
  // The first repeat comes 500 ms after the press, not before.
  h->delay(300);
  EXPECT_EQ(got, std::vector<int>({80}));
  h->delay(700);
  ASSERT_GE(got.size(), 3u) << "repeats while held";
  // Over the last 500 ms, every 33 ms: about 15, however late the calls.
  EXPECT_LE(got.size(), 1u + 17u);
  for (int code : got) EXPECT_EQ(code, 80);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  h->delay(20);
  EXPECT_EQ(got.back(), 208);
  size_t after_release = got.size();
  h->delay(100);
  EXPECT_EQ(got.size(), after_release) << "no repeat once let go";
  pad.unplug();
  end_dummy_sdl_host(h);
}

int16_t last_code = 0;
void keep_last(uint8_t code) { last_code = code; }

// The controllers open once the first frame is shown, not before it (that
// can take a while); a pad plugged in before then is found all the same.
TEST(SdlPadHost, PadsOpenOnceTheFirstFrameIsShown) {
  std::unique_ptr<host> h = dummy_sdl_host(keep_last);
  ASSERT_TRUE(h->open_display());
  virtual_pad pad;
  ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "opened before the first frame";
  std::vector<uint8_t> frame(64000, 0);
  h->present(frame_view(frame));
  EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  last_code = 0;
  h->present(frame_view(frame));
  EXPECT_EQ(last_code, 57) << "the pad plugged in before is found";
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  h->present(frame_view(frame));
  pad.unplug();
  end_dummy_sdl_host(h);
}

// A quick tap of a button (pressed and let go before the host looks at
// SDL's events again) reaches the game whole: its press in one frame or
// wait, its release in the next frame or wait for a key, never in a pause.

TEST(SdlPadHost, QuickTapsReachTheGameWhole) {
  std::unique_ptr<host> h = dummy_sdl_host(keep_last);
  ASSERT_TRUE(h->open_display());
  virtual_pad pad;
  ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
  std::vector<uint8_t> frame(64000, 0);
  h->present(frame_view(frame));
  auto tap = [&](SDL_GameControllerButton b) {
    pad.button(b, true);
    SDL_GameControllerUpdate();
    pad.button(b, false);
    SDL_GameControllerUpdate();
  };
  // A menu's view: the last code after each frame, then cleared.
  int moves = 0;
  for (int i = 0; i < 10; ++i) {
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    last_code = 0;
    h->present(frame_view(frame));
    if (last_code == 80) ++moves;
  }
  EXPECT_EQ(moves, 10);
  last_code = 0;
  h->present(frame_view(frame));
  EXPECT_EQ(last_code, 208) << "the last tap's release, a frame later";
  // A wait for a key ends at the press; the release waits through a pause
  // and comes in the next wait for a key.
  last_code = 0;
  tap(SDL_CONTROLLER_BUTTON_A);
  h->wait_event();
  EXPECT_EQ(last_code, 57);
  last_code = 0;
  h->delay(40);
  EXPECT_EQ(last_code, 0);
  h->wait_event();
  EXPECT_EQ(last_code, 185);
  // A held button's release goes at once, inside a pause too, once the game
  // has run a frame on its press (the frame after the one it came with).
  pad.button(SDL_CONTROLLER_BUTTON_START, true);
  h->present(frame_view(frame));
  EXPECT_EQ(last_code, 28);
  h->present(frame_view(frame));
  pad.button(SDL_CONTROLLER_BUTTON_START, false);
  h->delay(20);
  EXPECT_EQ(last_code, 156);
  // The window going away lets go of everything at once, taps too.
  auto window_event = [](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
  };
  tap(SDL_CONTROLLER_BUTTON_B);
  window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  h->delay(20);
  EXPECT_EQ(last_code, 129);
  window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
  h->delay(20);
  pad.unplug();
  end_dummy_sdl_host(h);
}

}  // namespace
