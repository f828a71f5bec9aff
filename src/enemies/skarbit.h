// The three enemy records and their operations.
#pragma once

#include <cstdint>

struct skarbit_rec {
  int8_t col, row;
  int8_t xoff, yoff;
  int8_t kind;  // 0 inactive, 1..5
  int8_t dir;   // 1 up, 2 down, 3 right, 4 left
  int8_t step_timer;
  int16_t spawn_timer;
  int8_t state;  // 0 walking, 1 eating an enemy, 2 eating the player
  int8_t eat_timer;
  int8_t chaser;
};

extern skarbit_rec skarbit1, skarbit2, skarbit3;
extern skarbit_rec* skarbit;

void make_skarbit();
void move_skarbit();
void display_skarbit();
// The enemies' turn; 2 while an enemy eats the player, else 0.
uint8_t skarbit_ai();
// The SKARBIT! column, while any entry is announced.
void draw_warning();
