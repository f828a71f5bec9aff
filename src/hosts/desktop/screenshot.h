// F12 on the desktop: the last frame shown as a numbered PNG in the current directory.
#pragma once

#include <cstdint>

// Writes gulpniks-0001.png or the next free number and says its name on
// standard error (standard output carries only state lines); when no name
// is free or writing fails, says so there too and carries on.
void save_screenshot(const uint8_t* frame);
