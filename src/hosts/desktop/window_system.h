// The window system SDL is to open its window on, as this computer names
// it: on X11 and Wayland the environment's DISPLAY and WAYLAND_DISPLAY; on
// Windows SDL's own driver for the desktop. SDL_VIDEODRIVER, where a user
// sets it, wins everywhere.
#pragma once

#include <string>

// Why no window can open at all (nothing names a display), or nullptr.
const char* no_window_system();
// Tells SDL the driver for the window system found, so that it tries no
// other (whose libraries would print their own complaints). Before SDL_Init.
void pick_window_system();
// The display the window was to open on, for the line that says it could
// not ("DISPLAY=:0", "SDL_VIDEODRIVER=x11, WAYLAND_DISPLAY=wayland-0").
std::string display_named();
// Right after the window's pixels were handed to the window system: makes
// them reach the screen now. Under Wine a window's drawing is passed on to
// the X server only when the program next looks at its messages; that
// would show each frame only at the next frame's look at the events.
void show_drawing_now();
