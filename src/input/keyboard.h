// The key state every screen polls: the last raw scan code, 0 when none.
#pragma once

#include <cstdint>

#include "platform/pc/scancodes.h"
#include "platform/platform.h"

// Make code on press and repeat, make code + 128 on release, 0 when empty.
extern volatile int16_t kbinpt;
// The key source in force before newint9 was installed.
extern key_sink oldint9;

// The key handler: stores the latest scan code.
void newint9(uint8_t code);
// oldint9 := current source; newint9 becomes the source.
void install_keys();
// The previous source comes back (keys go to character input again).
void remove_keys();
// kbinpt := 0, at once: the next screen starts with no key pending.
void delay_keys();
// Waits until kbinpt is not 0 (any key event).
void wait_key();
