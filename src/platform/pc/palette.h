// The default 256-colour VGA palette that mode 19 loads, widened to 8 bits.
#pragma once

#include <array>
#include <cstdint>

struct rgb {
  uint8_t r, g, b;
};

extern const std::array<rgb, 256> vga_palette;
