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
  // Long enough for the key that made a choice to be dropped, then clear.
  plat_delay(3);
  kbinpt = 0;
}

void wait_key() {
  while (kbinpt == 0) plat_wait_event();
}
