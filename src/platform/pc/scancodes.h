// The set-1 scan codes that the game acts on, as a PC keyboard sends them on
// port 0x60: the make code on a press and a repeat, the make code with the
// release bit on a release, and the prefix byte before the make or break
// code of a key of the extended block (arrows, Home, the right Ctrl ...).
#pragma once

#include <cstdint>

#include "platform/pc/keys.h"

constexpr uint8_t sc_esc = pc_make("Escape");
constexpr uint8_t sc_enter = pc_make("Enter");
constexpr uint8_t sc_space = pc_make("Space");
constexpr uint8_t sc_up = pc_make("ArrowUp");
constexpr uint8_t sc_left = pc_make("ArrowLeft");
constexpr uint8_t sc_right = pc_make("ArrowRight");
constexpr uint8_t sc_down = pc_make("ArrowDown");
// Keys the scripts name besides.
constexpr uint8_t sc_backspace = pc_make("Backspace");
constexpr uint8_t sc_tab = pc_make("Tab");

constexpr uint8_t sc_release = 128;  // added to the make code on a release
constexpr uint8_t sc_prefix = 224;   // the byte before an extended key's code
