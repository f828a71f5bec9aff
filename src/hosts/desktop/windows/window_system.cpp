// Windows: one window system, the desktop, which SDL's Windows driver
// finds by itself. DISPLAY and WAYLAND_DISPLAY mean nothing here (an X
// server running on the PC, Wine, sets DISPLAY: SDL still takes the desktop).
#include "hosts/desktop/window_system.h"

#include <windows.h>

#include <cstdlib>

const char* no_window_system() { return nullptr; }

void pick_window_system() {}

std::string display_named() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver == nullptr) return "the Windows desktop";
  return std::string("SDL_VIDEODRIVER=") + (*driver != '\0' ? driver : "\"\"");
}

// A look at the messages that takes none (SDL reads them at the frame's
// end): Wine passes the window's drawing on when it finds none waiting.
void show_drawing_now() {
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD);
}
