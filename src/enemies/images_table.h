// An enemy picture kept as readable rows: one string per canvas row, one
// letter per pixel, '.' transparent, each letter's colour given by a legend.
#pragma once

#include <cstdint>
#include <span>

struct ink {
  char letter;
  uint8_t colour;
};

struct picture {
  int first_col;  // canvas column of each row's first letter
  int first_row;  // canvas row of the first string
  std::span<const ink> legend;
  std::span<const char* const> rows;
};

// Clears the sprite canvas, then stores the picture's pixels. Letters outside
// the legend and pixels beyond the canvas are left transparent.
void load_picture(const picture& p);
