// The default VGA palette of mode 19, built from its 6-bit levels.
#include "platform/pc/palette.h"

#include <array>
#include <cstddef>

#include "platform/pc/video.h"

namespace {

constexpr uint8_t widen(int v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// The 16 EGA colours.
constexpr int ega[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                            {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                            {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                            {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

constexpr int greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// Each band: the five levels from its minimum to its maximum. Three
// intensities (63, 28, 16) times three saturations.
constexpr int bands[9][5] = {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                             {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                             {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};

// The 24 hues from blue through magenta, red, yellow, green and cyan, as
// indices 0..4 into a band's levels for red, green and blue.
constexpr int hues[24][3] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3},
                             {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0},
                             {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1},
                             {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};

constexpr std::array<rgb, 256> build() {
  std::array<rgb, 256> p{};
  for (int i = 0; i < 16; ++i) p[i] = {widen(ega[i][0]), widen(ega[i][1]), widen(ega[i][2])};
  for (int i = 0; i < 16; ++i) p[16 + i] = {widen(greys[i]), widen(greys[i]), widen(greys[i])};
  for (int b = 0; b < 9; ++b)
    for (int h = 0; h < 24; ++h)
      p[32 + b * 24 + h] = {widen(bands[b][hues[h][0]]), widen(bands[b][hues[h][1]]),
                            widen(bands[b][hues[h][2]])};
  // 248..255 stay black.
  return p;
}

constexpr std::array<rgb, 256> palette = build();

constexpr std::array<uint32_t, 256> xrgb() {
  std::array<uint32_t, 256> x{};
  for (std::size_t i = 0; i < x.size(); ++i)
    x[i] = uint32_t{palette[i].r} << 16 | uint32_t{palette[i].g} << 8 | palette[i].b;
  return x;
}

}  // namespace

const std::array<rgb, 256> vga_palette = palette;
const std::array<uint32_t, 256> vga_xrgb = xrgb();

void frame_to_channels(const uint8_t* frame, bool alpha, uint8_t* out) {
  for (int i = 0; i < frame_size; ++i) {
    const rgb& c = vga_palette[frame[i]];
    *out++ = c.r;
    *out++ = c.g;
    *out++ = c.b;
    if (alpha) *out++ = 255;
  }
}
