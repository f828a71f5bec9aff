#include "gfx/furniture.h"

#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/pitch.h"
#include "gfx/sprite.h"
#include "input/keyboard.h"
#include "platform/platform.h"

int16_t menu_anim = 0;

void drawgrid() {
  // The black border; spill past the right edge lands on black column 0.
  rect_fill(0, 0, 14, 200, 0);
  rect_fill(0, 0, 320, 14, 0);
  rect_fill(0, 186, 320, 200, 0);
  rect_fill(299, 0, 320, 200, 0);
  // Three nested outlines per cell give every line a bevel: grey on the
  // upper or left pixel, light blue in the middle, blue on the lower or right.
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 6; ++c) {
      int16_t x = static_cast<int16_t>(board_pitch_x * c),
              y = static_cast<int16_t>(board_pitch_y * r);
      rect(x + 16, y + 16, x + 63, y + 50, 1);
      rect(x + 15, y + 15, x + 62, y + 49, 9);
      rect(x + 14, y + 14, x + 61, y + 48, 7);
    }
  }
}

void draw_menu(const char* title, int8_t x, uint8_t fill, uint8_t light, uint8_t dark) {
  ++menu_anim;
  refresh(0);
  // Title bar and left panel.
  rect_fill(1, 1, 320, 30, fill);
  rect_fill(1, 1, 50, 200, fill);
  line(0, 0, 0, 200, light);
  line(0, 0, 320, 0, light);
  line(1, 199, 51, 199, dark);
  line(51, 199, 51, 30, dark);
  // Groove between the panel and the title bar.
  line(52, 2, 52, 28, light);
  line(51, 2, 51, 28, dark);
  line(51, 30, 319, 30, dark);
  line(319, 30, 319, 1, dark);
  // White title with a dark edge above and a light one below.
  gprintf(title, x, 9, light);
  gprintf(title, x, 7, dark);
  gprintf(title, x, 8, 15);
  // Sunken window for the creature.
  rect_fill(5, 60, 46, 140, 0);
  line(5, 60, 5, 140, dark);
  line(5, 60, 46, 60, dark);
  line(6, 140, 46, 140, light);
  line(46, 61, 46, 140, light);
  // Mouth shut for 299 calls, then open until the counter passes 400.
  if (menu_anim < 300) {
    spr_dat();
  } else {
    spr_dat4();
  }
  if (menu_anim > 400) menu_anim = 0;
  drawsprite(4, 83);
  // Caption "OUR HERO".
  const uint8_t caption[] = {181, 182, 183, 184};
  for (int k = 0; k < 4; ++k) {
    gchar(caption[k]);
    gchardraw(static_cast<int16_t>(10 + 8 * k), 130, 15);
  }
}

void alert_box(const char* text, int16_t x) {
  rect_fill(10, 85, 310, 115, 9);
  rect(10, 85, 310, 115, 1);
  gprintf(text, x, 94, 15);
  plat_delay(120);
  redraw();
  // Only a key event after the box is on the screen closes it.
  kbinpt = 0;
  wait_key();
  kbinpt = 0;
}
