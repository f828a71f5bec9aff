// X11 and Wayland, found from the environment.
#include "hosts/desktop/window_system.h"

#include <SDL.h>

#include <cstdlib>

// Without a window system SDL falls back to drivers that draw nowhere; the
// game would then run unseen. Unless SDL_VIDEODRIVER asks for a driver, a
// display must be named.
const char* no_window_system() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return nullptr;
  if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr)
    return nullptr;
  return "no window system (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

void pick_window_system() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return;
  if (std::getenv("DISPLAY") != nullptr)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  else if (std::getenv("WAYLAND_DISPLAY") != nullptr)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
}

std::string display_named() {
  std::string named;
  for (const char* var : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(var);
    if (value == nullptr) continue;
    if (!named.empty()) named += ", ";
    named.append(var).append("=").append(*value != '\0' ? value : "\"\"");
  }
  return named;
}

// SDL sends the pixels to the display server itself.
void show_drawing_now() {}
