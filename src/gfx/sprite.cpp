/*
 * Holds one shared sprite canvas and copies it into the frame. drawplayer first loads the chosen
 * image into spr, replacing what was there, and drawsprite then draws it, skipping colour 0 so the
 * background shows through.
 */
#include "gfx/sprite.h"

#include <cstring>

#include "gfx/frame.h"
#include "gfx/pitch.h"

uint8_t spr[spr_w * spr_h];

void spr_clr() { std::memset(spr, 0, sizeof spr); }

void drawsprite(int16_t x, int16_t y) {
  // No clipping of its own: off-screen pixels follow the frame's linear rule.
  for (int i = 0; i < spr_w; ++i) {
    for (int j = 0; j < spr_h; ++j) {
      uint8_t c = spr[i * spr_h + j];
      if (c != 0) MEMPutpixel(static_cast<int16_t>(x + i), static_cast<int16_t>(y + j), c);
    }
  }
}

void drawplayer(int16_t col, int16_t row, int16_t dx, int16_t dy, int16_t image) {
  switch (image) {
    case 1:
      spr_dat2();
      break;
    case 2:
      spr_dat3();
      break;
    case 3:
      spr_dat4();
      break;
    default:
      spr_dat();
      break;
  }
  // Cell (0, 0) without an offset puts the canvas's corner at (17, 13).
  drawsprite(static_cast<int16_t>(board_pitch_x * col + dx + 17),
             static_cast<int16_t>(board_pitch_y * row + dy + 13));
}
