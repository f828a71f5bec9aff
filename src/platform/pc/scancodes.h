// The set-1 scan codes that the game acts on, as a PC keyboard sends them on
// port 0x60: the make code on a press and a repeat, the make code with the
// release bit on a release, and the prefix byte before the make or break
// code of a key of the extended block (arrows, Home, the right Ctrl ...).
#pragma once

#include <cstdint>

constexpr uint8_t sc_esc = 1;
constexpr uint8_t sc_enter = 28;
constexpr uint8_t sc_space = 57;
constexpr uint8_t sc_up = 72;
constexpr uint8_t sc_left = 75;
constexpr uint8_t sc_right = 77;
constexpr uint8_t sc_down = 80;

constexpr uint8_t sc_release = 128;  // added to the make code on a release
constexpr uint8_t sc_prefix = 224;   // the byte before an extended key's code
