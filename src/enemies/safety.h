// The two safety grids.
#pragma once

#include <cstdint>

struct box_rec {
  int8_t col, row;
  int16_t life;  // 0 absent
  int16_t spawn_timer;
};

extern box_rec box1, box2;

void safety_box();
void draw_safe();
