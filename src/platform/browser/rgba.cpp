/*
 * Looks up each palette-index byte of a frame and writes four opaque RGBA bytes.
 */
#include "platform/browser/rgba.h"

#include "platform/pc/palette.h"

void frame_to_rgba(const uint8_t* frame, rgba_frame* out) {
  uint8_t* p = out->data();
  for (int i = 0; i < frame_size; ++i, p += 4) {
    const rgb& c = vga_palette[frame[i]];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
  }
}
