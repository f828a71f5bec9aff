#include "gfx/frame.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gfx/frame_text.h"
#include "platform/platform.h"

uint8_t* buffer = nullptr;

namespace {

// Linear position of (x, y); wide enough that no coordinate pair overflows.
int pos(int x, int y) { return (y << 8) + (y << 6) + x; }

// Writes one pixel by linear position; positions outside the frame are dropped.
void put(int x, int y, uint8_t colour) {
  int p = pos(x, y);
  if (p >= 0 && p < frame_size) buffer[p] = colour;
}

// Writes n pixels from linear position start on, the part inside the frame.
void run(int start, int n, uint8_t colour) {
  int end = start + n;
  if (start < 0) start = 0;
  if (end > frame_size) end = frame_size;
  if (start < end) std::memset(buffer + start, colour, end - start);
}

// Writes n pixels one below the other from linear position start on, those
// inside the frame.
void column(int start, int n, uint8_t colour) {
  int first = start < 0 ? (-start + frame_w - 1) / frame_w : 0;
  int last = start >= frame_size ? 0 : std::min(n, (frame_size - 1 - start) / frame_w + 1);
  for (int k = first; k < last; ++k) buffer[start + k * frame_w] = colour;
}

void order(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  if (y1 > y2) std::swap(y1, y2);
  if (x1 > x2) std::swap(x1, x2);
}

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

bool set_mode(uint8_t mode) {
  if (mode == mode_graphics) return plat_open_display();
  if (mode == mode_text) plat_close_display();
  // Any other mode changes nothing and still reports success.
  return true;
}

void MEMPutpixel(int16_t x, int16_t y, uint8_t colour) { put(x, y, colour); }

void rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  // One colour, so the edges may be drawn in any order: the top and bottom
  // as runs, the sides a column at a time.
  order(x1, y1, x2, y2);
  run(pos(x1, y1), x2 - x1 + 1, colour);
  run(pos(x1, y2), x2 - x1 + 1, colour);
  column(pos(x1, y1), y2 - y1 + 1, colour);
  column(pos(x2, y1), y2 - y1 + 1, colour);
}

void rect_fill(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  order(x1, y1, x2, y2);
  for (int y = y1; y <= y2; ++y) run(pos(x1, y), x2 - x1 + 1, colour);
  text_filled(x1, y1, x2, y2);
}

void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  int dx = x2 - x1, dy = y2 - y1;
  int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  // Across or down it is a run or a column of the same pixels.
  if (dy == 0) {
    run(pos(std::min(x1, x2), y1), adx + 1, colour);
    return;
  }
  if (dx == 0) {
    column(pos(x1, std::min(y1, y2)), ady + 1, colour);
    return;
  }
  int sx = sign(dx), sy = sign(dy);
  int x = x1, y = y1;
  put(x, y, colour);
  if (adx >= ady) {
    int e = adx / 2;
    for (int n = 0; n < adx; ++n) {
      e += ady;
      if (e >= adx) {
        e -= adx;
        y += sy;
      }
      x += sx;
      put(x, y, colour);
    }
  } else {
    int e = ady / 2;
    for (int n = 0; n < ady; ++n) {
      e += adx;
      if (e >= ady) {
        e -= ady;
        x += sx;
      }
      y += sy;
      put(x, y, colour);
    }
  }
}

void refresh(uint8_t colour) {
  std::memset(buffer, colour, frame_size);
  text_filled(0, 0, frame_w - 1, frame_h - 1);
}

void redraw() { plat_present(buffer); }
