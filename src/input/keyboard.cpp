#include "input/keyboard.h"

volatile int16_t kbinpt = 0;
key_sink oldint9 = nullptr;

void newint9(uint8_t code) { kbinpt = code; }

void install_keys() {
  oldint9 = plat_get_key_sink();
  plat_set_key_sink(newint9);
}

void remove_keys() { plat_set_key_sink(oldint9); }

void delay_keys() {
  // No pause: any pause would drop the presses that arrive during it, and
  // the next screen only needs to start with no key pending.
  kbinpt = 0;
}

void wait_key() {
  while (kbinpt == 0) plat_wait_event();
}
