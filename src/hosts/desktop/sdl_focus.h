// Whether the window is out of the player's sight or reach: minimised,
// hidden, or without the keyboard focus after having had it. The game
// stands still meanwhile.
#pragma once

#include <SDL.h>

struct sdl_focus {
  // Follows the window's state.
  void handle(const SDL_WindowEvent& w);
  bool away() const { return minimised_ || hidden_ || !focused_; }

 private:
  // A window starts with the focus assumed: without a window manager, or
  // with one that keeps new windows from taking it, none is ever announced.
  bool focused_ = true;
  bool minimised_ = false;
  bool hidden_ = false;
};
