/*
 * Each draw advances one shared 32-bit state; from 1, it gives 16838.
 */
#include "platform/pc/rng.h"

static uint32_t next = 1;

void rng_seed(uint32_t seed) { next = seed; }

int rng_next() {
  next = next * 1103515245u + 12345u;
  return static_cast<int>((next / 65536u) % 32768u);
}
