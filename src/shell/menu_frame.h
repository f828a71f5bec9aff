// The frame every shell menu repeats: menu frame, highlight bar, items.
#pragma once

#include <cstdint>

struct menu_def {
  const char* title;
  int8_t title_x;
  uint8_t fill, light, dark;
  const char* items;  // drawn with gprintf from (70, 50)
  int16_t pitch;
  int8_t count;
};

constexpr uint8_t red_set[3] = {4, 40, 112};
constexpr uint8_t blue_set[3] = {1, 32, 104};

// Draws the menu frame, the highlight bar at menu_cursor and the items.
void menu_draw(const menu_def& m);
// Takes the pending key, if any: Up and Down move the highlight with
// wrap-around; kbinpt is cleared whatever the key was. Returns the key.
int menu_key(const menu_def& m);
