/*
 * Checks the font from the glyph table up to whole strings. gchar loads a character's 14 rows into
 * chr_img, gchardraw paints them and empties them again, and gprintf does both for each character
 * while moving the pen. Expected pictures are built from single glyphs, so the string tests rest
 * on the glyph tests. All of them share the global frame, chr_img and buffer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "frame_fixture.h"
#include "gfx/font.h"
#include "gfx/frame.h"

namespace {

struct FontTest : frame_fixture {
  static std::vector<uint8_t> snapshot() { return {frame, frame + frame_size}; }
  // The frame that drawing the given glyphs one by one at their places gives.
  struct placed {
    uint8_t code;
    int x, y;
  };
  // Draws on a cleared frame, then restores the previous content, so the caller's frame is
  // unchanged. gchar is needed before every draw, even for a repeated letter, because gchardraw
  // uses the glyph up.
  static std::vector<uint8_t> expected(std::initializer_list<placed> glyphs, uint8_t colour) {
    std::vector<uint8_t> keep = snapshot();
    std::memset(frame, 0, sizeof frame);
    for (const placed& p : glyphs) {
      gchar(p.code);
      gchardraw(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), colour);
    }
    std::vector<uint8_t> want = snapshot();
    std::copy(keep.begin(), keep.end(), frame);
    return want;
  }
};

bool empty_glyph() {
  return std::all_of(chr_img, chr_img + 14, [](uint8_t b) { return b == 0; });
}

TEST_F(FontTest, GlyphsComeFromTheTable) {
  // One byte per row from the top, with the high bit as the leftmost column: 0x10 in row 2 is a
  // single pixel in column 3, the tip of the A.
  const uint8_t A[14] = {0, 0, 0x10, 0x38, 0x6c, 0xc6, 0xc6, 0xfe, 0xc6, 0xc6, 0xc6, 0, 0, 0};
  gchar('A');
  EXPECT_EQ(0, std::memcmp(chr_img, A, 14));
  gchar('g');
  EXPECT_EQ(chr_img[12], 0x78);  // descender
  gchar(138);
  EXPECT_EQ(chr_img[13], 0xfe);
  gchar(184);
  EXPECT_EQ(chr_img[6], 0xca);
}

TEST_F(FontTest, OnlyTheFontsCodesHaveGlyphs) {
  std::set<int> drawn = {7, 16, 17, 18, 24, 25, 26, 27, 29, 30, 31, 249, 250, 251, 254};
  for (int c = 33; c <= 138; ++c) drawn.insert(c);
  for (auto [lo, hi] : {std::pair{176, 188}, {191, 197}, {200, 206}, {217, 223}})
    for (int c = lo; c <= hi; ++c) drawn.insert(c);
  // The ranges in the loop add 13 + 7 + 7 + 7 = 34 codes to the 15 listed singly, which makes the
  // 49 beside the 106 from 33 to 138. A duplicate in the list would make the set smaller and fail
  // here.
  ASSERT_EQ(drawn.size(), 106u + 4u + 45u);
  for (int c = 0; c < 256; ++c) {
    // Filled with ones so that a code without a glyph must actively clear chr_img; leaving the
    // previous glyph there would fail.
    std::memset(chr_img, 0xff, sizeof chr_img);
    gchar(static_cast<uint8_t>(c));
    EXPECT_EQ(empty_glyph(), drawn.count(c) == 0) << "code " << c;
  }
}

TEST_F(FontTest, WarningGlyphsStayInTheirBoxes) {
  for (int c = 127; c <= 130; ++c) {
    gchar(static_cast<uint8_t>(c));
    int upper = 0, lower = 0;
    for (int r = 0; r < 14; ++r) {
      bool in_rows = (r >= 1 && r <= 5) || (r >= 8 && r <= 12);
      if (!in_rows) {
        EXPECT_EQ(chr_img[r], 0) << c << " row " << r;
      }
      EXPECT_EQ(chr_img[r] & 0x83, 0) << c << " row " << r;  // columns 0, 6, 7
      (r <= 6 ? upper : lower) += chr_img[r] != 0;
      // One pixel wide strokes: no 2 x 2 block anywhere.
      if (r < 13) {
        // A bit survives only if it and its right neighbour are set in both rows. Two rows of 0x18
        // give 0x18 & 0x30 = 0x10 and would fail.
        EXPECT_EQ(chr_img[r] & (chr_img[r] << 1) & chr_img[r + 1] & (chr_img[r + 1] << 1), 0);
      }
    }
    EXPECT_GT(upper, 0);
    EXPECT_GT(lower, 0);
  }
}

TEST_F(FontTest, WarningColumnRunsDownTheMargin) {
  const char column[] = {127,
                         10,
                         13,
                         static_cast<char>(128),
                         10,
                         13,
                         static_cast<char>(129),
                         10,
                         13,
                         static_cast<char>(130),
                         0};
  // Line feed and carriage return put the four glyphs at rows 40, 54, 68 and 82. Their pixels use
  // glyph rows 1 to 12 and columns 1 to 5, hence rows 41 to 94 and columns 5 to 9.
  gprintf(column, 4, 40, 15);
  int top = 200, bottom = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (at(x, y)) {
        EXPECT_EQ(at(x, y), 15);
        EXPECT_TRUE(x >= 5 && x <= 9) << x;
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  EXPECT_EQ(top, 41);
  EXPECT_EQ(bottom, 94);
}

// The pen moves 8 columns per character, including a space, which is why the 3 stands at 76 after
// the colon at 60. A line feed adds 14 rows without moving the pen back; only a carriage return
// does that.
TEST_F(FontTest, GprintfPlacesCharacters) {
  struct text_case {
    const char* text;
    std::initializer_list<placed> glyphs;
  };
  const text_case cases[] = {
      {"Level: 3",
       {{'L', 20, 50},
        {'e', 28, 50},
        {'v', 36, 50},
        {'e', 44, 50},
        {'l', 52, 50},
        {':', 60, 50},
        {'3', 76, 50}}},
      {"A\nB", {{'A', 20, 50}, {'B', 28, 64}}},                  // line feed keeps the pen
      {"AB\rC", {{'A', 20, 50}, {'B', 28, 50}, {'C', 20, 50}}},  // drawn over A
      {"\nA", {{'A', 20, 64}}},
      {"x\n\r\n\ry", {{'x', 20, 50}, {'y', 20, 78}}},
      {"\xb0\xdb", {{176, 20, 50}, {219, 28, 50}}},  // bytes above 127 are codes
      {"", {}},
  };
  for (const auto& c : cases) {
    std::memset(frame, 0, sizeof frame);
    std::vector<uint8_t> want = expected(c.glyphs, 14);
    gprintf(c.text, 20, 50, 14);
    EXPECT_TRUE(snapshot() == want) << c.text;
  }
}

TEST_F(FontTest, EmptyOrMissingTextDrawsNothing) {
  gprintf("", 10, 10, 15);
  gprintf("   ", 10, 10, 15);
  gprintf(nullptr, 10, 10, 15);
  EXPECT_TRUE(std::all_of(frame, frame + frame_size, [](uint8_t b) { return b == 0; }));
}

// Both letters must be complete afterwards: no X pixel is lost where the O has gaps, and every O
// pixel is set.
TEST_F(FontTest, TextNeverErases) {
  gprintf("X", 100, 100, 4);
  std::vector<uint8_t> x = snapshot();
  gprintf("O", 100, 100, 4);
  for (int p = 0; p < frame_size; ++p)
    if (x[p]) {
      ASSERT_EQ(frame[p], 4);
    }
  gchar('O');
  for (int r = 0; r < 14; ++r)
    for (int k = 0; k < 8; ++k)
      if (chr_img[r] & (0x80 >> k)) {
        EXPECT_EQ(at(100 + k, 100 + r), 4);
      }
}

TEST_F(FontTest, GchardrawEmptiesTheGlyph) {
  gchar('W');
  gchardraw(10, 10, 9);
  EXPECT_TRUE(empty_glyph());
  std::vector<uint8_t> once = snapshot();
  gchardraw(50, 50, 9);
  EXPECT_TRUE(snapshot() == once);
}

// Pixels are addressed by offset, so column 320 of a row is column 0 of the next: 20 * 320 + 320 =
// 21 * 320.
TEST_F(FontTest, CharacterAtRightEdgeWrapsToNextRow) {
  gchar(219);  // full block: all eight columns
  gchardraw(316, 20, 3);
  for (int r = 0; r < 14; ++r) {
    for (int k = 0; k < 4; ++k) EXPECT_EQ(at(316 + k, 20 + r), 3);
    for (int k = 4; k < 8; ++k) EXPECT_EQ(at(k - 4, 21 + r), 3);
  }
}

TEST_F(FontTest, TextBelowTheFrameIsNotWritten) {
  // Static because buffer still points into it when the test body ends. The 4096 bytes on each
  // side catch writes above or below the frame.
  static uint8_t guarded[frame_size + 8192];
  std::memset(guarded, 0, sizeof guarded);
  buffer = guarded + 4096;
  gprintf("\xdb\xdb\n\r\xdb", 312, 190, 1);
  gprintf("\xdb", -32768, -32768, 1);
  for (int k = 0; k < 4096; ++k) {
    ASSERT_EQ(guarded[k], 0);
    ASSERT_EQ(guarded[4096 + frame_size + k], 0);
  }
  // The first block covers rows 190 to 203. Its part in row 199, the last one, must still be drawn
  // while the rows below are dropped.
  EXPECT_EQ(buffer[199 * 320 + 319], 1);
}

}  // namespace
