// The default 256-colour VGA palette that mode 19 loads, widened to 8 bits.
#pragma once

#include <array>
#include <cstdint>

struct rgb {
  uint8_t r, g, b;
};

extern const std::array<rgb, 256> vga_palette;

// Each colour as one 32-bit pixel 0x00RRGGBB, blue in the low byte.
extern const std::array<uint32_t, 256> vga_xrgb;

// The frame's colours as 8-bit channels, pixel by pixel: red, green, blue
// and, with alpha, an opaque 255 (a PNG's RGB, a canvas's RGBA).
void frame_to_channels(const uint8_t* frame, bool alpha, uint8_t* out);
