// Game controllers through SDL's game controller support, plugged in and
// out while the game runs: the d-pad and the left stick give the arrow
// keys, A gives Space, B and Back give Esc, Start gives Enter, delivered to
// the game as the keyboard's keys are.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "hosts/input_rules/pad_keys.h"
#include "hosts/input_rules/tap_hold.h"

class sdl_pads {
 public:
  using clock = std::chrono::steady_clock;

  sdl_pads();
  ~sdl_pads() { close(); }
  sdl_pads(const sdl_pads&) = delete;
  sdl_pads& operator=(const sdl_pads&) = delete;

  // Starts SDL's controller support, after SDL_Init and before SDL_Quit.
  // SDL is told to pass on the controllers' events whatever window has the
  // keyboard; set_away decides what counts.
  // The controllers already plugged in then announce themselves as
  // SDL_CONTROLLERDEVICEADDED events. Where SDL has no controller support
  // the game goes on with the keyboard alone.
  void open();
  // Lets go of what the controllers held (their breaks are delivered) and
  // closes them and the controller support. Harmless when not open.
  void close();
  // Takes a controller event (true) or leaves the event alone (false).
  bool handle(const SDL_Event& e, clock::time_point now);
  // Follows whether the window is away (pad_keys::set_away).
  void set_away(bool away) { keys_.set_away(away); }
  // Delivers a held direction's repeat that is due by now.
  void tick(clock::time_point now) { keys_.tick(now); }
  // When tick has a repeat to deliver next; clock::time_point::max() for none.
  clock::time_point next_repeat() const { return keys_.next_repeat(); }
  // Key events and characters delivered so far.
  uint32_t delivered = 0;
  // Where key events go: through the host's hold on quick taps, or, without
  // one, straight to the game.
  tap_hold* taps = nullptr;

 private:
  struct closer {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
  };
  using controller = std::unique_ptr<SDL_GameController, closer>;

  void plugged(int device_index);
  void unplugged(SDL_JoystickID id);
  void deliver(pad_key k, bool pressed);

  std::vector<controller> controllers_;
  pad_keys keys_;
  bool up_ = false;
};
