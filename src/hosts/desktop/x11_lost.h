// A broken connection to the X server. Xlib's own handler for it ends the
// program at once, losing the score tables; this one saves them first.
#pragma once

// From now on a lost X connection runs the game's emergency save, says so
// in one line on standard error and ends the program with status 1. For the
// X11 video driver only.
void watch_x_connection();
