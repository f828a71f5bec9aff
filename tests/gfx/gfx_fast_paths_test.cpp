// Glyphs, sprites, rectangles and lines across or down write whole rows
// where they can; here each is drawn at positions all over the frame, across
// its edges and where the 16-bit coordinates wrap, and compared byte for
// byte with the same shape written one pixel at a time through MEMPutpixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/sprite.h"

namespace {

// Each shape is drawn both ways into its own copy of a frame with a guard
// band on both sides, filled with a pattern, so that skipped, extra and
// stray pixels all show.
constexpr int guard = 4096;
constexpr int memory_size = guard + frame_size + guard;
uint8_t pattern[memory_size], want[memory_size], got[memory_size];

// Makes `into` the pattern and the frame drawn on.
void start(uint8_t* into) {
  if (pattern[0] == 0)
    for (int i = 0; i < memory_size; ++i) pattern[i] = static_cast<uint8_t>(i * 7 % 251 + 1);
  std::memcpy(into, pattern, memory_size);
  buffer = into + guard;
}
bool same() { return std::memcmp(want, got, memory_size) == 0; }

// Column positions: off the left, across the left edge, inside, across the
// right edge (a glyph is 8 wide, the canvas 41), off the right and at the
// ends of the 16-bit range.
const int xs[] = {-32768, -32767, -400, -41, -40, -39,   -9,    -8,    -7,    -1,   0,
                  1,      2,      150,  278, 279, 280,   281,   311,   312,   313,  319,
                  320,    321,    327,  328, 640, 32726, 32727, 32760, 32761, 32767};
// Row positions: likewise for 14 glyph rows and 30 canvas rows.
const int ys[] = {-32768, -32767, -201, -200, -30, -29, -14, -13, -1,  0,     1,     100,
                  170,    171,    186,  187,  199, 200, 201, 213, 214, 32738, 32754, 32767};

std::string where(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// A glyph with every column and every row used, and rows left empty.
const uint8_t test_glyph[14] = {0xff, 0x81, 0,    0x80, 0x01, 0xa5, 0x5a,
                                0x3c, 0,    0xc3, 0x18, 0x7e, 0xe7, 0xff};

void glyph_by_pixel(int x, int y, uint8_t colour) {
  for (int r = 0; r < 14; ++r)
    for (int k = 0; k < 8; ++k)
      if (test_glyph[r] & (0x80 >> k))
        MEMPutpixel(static_cast<int16_t>(x + k), static_cast<int16_t>(y + r), colour);
}

TEST(FastPaths, GlyphRowsMatchPixelByPixel) {
  for (int x : xs)
    for (int y : ys) {
      start(want);
      glyph_by_pixel(x, y, 0);
      start(got);
      std::memcpy(chr_img, test_glyph, sizeof chr_img);
      gchardraw(static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
      ASSERT_TRUE(same()) << where(x, y);
      for (uint8_t row : chr_img) ASSERT_EQ(row, 0) << where(x, y);  // drawing used it up
    }
}

TEST(FastPaths, GprintfMatchesPixelByPixel) {
  // A line of text across the right edge and through the last row.
  const char text[] = "Score: 1234567890";
  for (int y : {-5, 0, 90, 190, 199}) {
    start(want);
    int pen = 250;
    for (const char* p = text; *p; ++p, pen += 8) {
      gchar(static_cast<uint8_t>(*p));
      for (int r = 0; r < 14; ++r)
        for (int k = 0; k < 8; ++k)
          if (chr_img[r] & (0x80 >> k))
            MEMPutpixel(static_cast<int16_t>(pen + k), static_cast<int16_t>(y + r), 15);
    }
    start(got);
    std::memcpy(chr_img, test_glyph, sizeof chr_img);
    gprintf(text, 250, static_cast<int16_t>(y), 15);
    ASSERT_TRUE(same()) << y;
    for (uint8_t r : chr_img) ASSERT_EQ(r, 0) << y;  // the last glyph drawn is used up
  }
  // Without a character to draw the current glyph stays as it was.
  std::memcpy(chr_img, test_glyph, sizeof chr_img);
  gprintf("\n\r", 0, 0, 15);
  EXPECT_EQ(std::memcmp(chr_img, test_glyph, sizeof chr_img), 0);
}

TEST(FastPaths, SpriteRowsMatchPixelByPixel) {
  // Every colour, with transparent pixels scattered through rows and columns;
  // then a sparse canvas, where most runs of 8 rows in a column are empty.
  for (bool sparse : {false, true}) {
    for (int i = 0; i < spr_w; ++i)
      for (int j = 0; j < spr_h; ++j)
        spr[i * spr_h + j] = sparse
                                 ? ((i * 7 + j * 3) % 23 == 0 ? static_cast<uint8_t>(i + j + 1) : 0)
                                 : static_cast<uint8_t>((i * 31 + j * 17) % 7 * 37);
    for (int x : xs)
      for (int y : ys) {
        start(want);
        for (int i = 0; i < spr_w; ++i)
          for (int j = 0; j < spr_h; ++j)
            if (uint8_t c = spr[i * spr_h + j]; c != 0)
              MEMPutpixel(static_cast<int16_t>(x + i), static_cast<int16_t>(y + j), c);
        start(got);
        drawsprite(static_cast<int16_t>(x), static_cast<int16_t>(y));
        ASSERT_TRUE(same()) << where(x, y) << (sparse ? " sparse" : "");
      }
  }
}

TEST(FastPaths, RectangleEdgesMatchPixelByPixel) {
  // Corners from the tables, each with a far corner 0, 1, 47 and 400 pixels on.
  for (int x : xs)
    for (int y : ys)
      for (int d : {0, 1, 47, 400}) {
        int x2 = std::min(x + d, 32767), y2 = std::min(y + d * 3 / 4, 32767);
        start(want);
        for (int px = x; px <= x2; ++px) {
          MEMPutpixel(static_cast<int16_t>(px), static_cast<int16_t>(y), 9);
          MEMPutpixel(static_cast<int16_t>(px), static_cast<int16_t>(y2), 9);
        }
        for (int py = y; py <= y2; ++py) {
          MEMPutpixel(static_cast<int16_t>(x), static_cast<int16_t>(py), 9);
          MEMPutpixel(static_cast<int16_t>(x2), static_cast<int16_t>(py), 9);
        }
        start(got);
        rect(static_cast<int16_t>(x2), static_cast<int16_t>(y2), static_cast<int16_t>(x),
             static_cast<int16_t>(y), 9);
        ASSERT_TRUE(same()) << where(x, y) << " to " << where(x2, y2);
      }
}

TEST(FastPaths, LinesAcrossAndDownMatchPixelByPixel) {
  for (int x : xs)
    for (int y : ys)
      for (int d : {0, 1, 47, 400, -1, -47, -400}) {
        for (bool across : {true, false}) {
          int x2 = across ? std::clamp(x + d, -32768, 32767) : x;
          int y2 = across ? y : std::clamp(y + d, -32768, 32767);
          start(want);
          for (int px = std::min(x, x2); px <= std::max(x, x2); ++px)
            for (int py = std::min(y, y2); py <= std::max(y, y2); ++py)
              MEMPutpixel(static_cast<int16_t>(px), static_cast<int16_t>(py), 9);
          start(got);
          line(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x2),
               static_cast<int16_t>(y2), 9);
          ASSERT_TRUE(same()) << where(x, y) << " to " << where(x2, y2);
        }
      }
}

}  // namespace
