// F12 on the desktop: the last frame shown as a numbered PNG in the current directory.
#pragma once

#include <cstdint>

// Writes gulpniks-0001.png or the next free number and prints its name on
// standard output; when no name is free or writing fails, says so on
// standard error and carries on.
void save_screenshot(const uint8_t* frame);
