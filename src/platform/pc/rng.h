// The program's one random generator: the C standard's example generator,
// so that a seed replays the same run on every platform.
#pragma once

#include <cstdint>

void rng_seed(uint32_t seed);
// Next value, 0..32767.
int rng_next();
// A fresh value below n (n > 0).
inline int rnd(int n) { return rng_next() % n; }
