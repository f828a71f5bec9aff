#include "gfx/sprite.h"

#include <cstring>

#include "gfx/frame.h"
#include "gfx/pitch.h"

uint8_t spr[spr_w * spr_h];

void spr_clr() { std::memset(spr, 0, sizeof spr); }

void drawsprite(int16_t x, int16_t y) {
  // No clipping of its own: off-screen pixels follow the frame's linear rule.
  // A row that lies inside the frame is written straight; the others pixel
  // by pixel. No two pixels of the canvas share a position, so the order
  // does not matter.
  bool columns_inside = x >= 0 && x <= frame_w - spr_w;
  if (columns_inside && y >= 0 && y <= frame_h - spr_h) {
    // All inside: column by column as the canvas lies, in groups of 8 rows
    // (the last group overlaps the one before it, which writes the same
    // pixels again); a group without a pixel is skipped, the others are
    // kept or replaced pixel by pixel without a branch.
    constexpr int group = 8;
    constexpr int starts[] = {0, 8, 16, spr_h - group};
    static_assert(spr_h - group <= 3 * group && spr_h - group >= 2 * group);
    uint8_t* top = buffer + y * frame_w + x;
    for (int i = 0; i < spr_w; ++i) {
      const uint8_t* column = spr + i * spr_h;
      for (int j0 : starts) {
        const uint8_t* src = column + j0;
        uint64_t any;
        std::memcpy(&any, src, sizeof any);
        if (any == 0) continue;
        uint8_t* dst = top + j0 * frame_w + i;
        for (int j = 0; j < group; ++j, dst += frame_w) *dst = src[j] != 0 ? src[j] : *dst;
      }
    }
    return;
  }
  for (int j = 0; j < spr_h; ++j) {
    int row = y + j;
    const uint8_t* src = spr + j;
    if (columns_inside && row >= 0 && row < frame_h) {
      uint8_t* dst = buffer + row * frame_w + x;
      for (int i = 0; i < spr_w; ++i)
        if (uint8_t c = src[i * spr_h]; c != 0) dst[i] = c;
    } else {
      for (int i = 0; i < spr_w; ++i)
        if (uint8_t c = src[i * spr_h]; c != 0)
          MEMPutpixel(static_cast<int16_t>(x + i), static_cast<int16_t>(row), c);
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
  drawsprite(static_cast<int16_t>(board_pitch_x * col + dx + 17),
             static_cast<int16_t>(board_pitch_y * row + dy + 13));
}
