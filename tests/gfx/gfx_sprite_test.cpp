/*
 * Loads sprite images into the shared canvas spr, draws them into the frame directly or through
 * drawplayer, and checks the pixels. The canvas is stored column by column, pixel (i, j) at i *
 * spr_h + j, and a zero in it is transparent. A loader replaces the canvas while a draw adds to
 * the frame, so a test that compares two pictures copies the first and clears the frame before the
 * second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "frame_fixture.h"
#include "gfx/frame.h"
#include "gfx/sprite.h"

namespace {

struct SpriteTest : frame_fixture {
  static int set_pixels() {
    return static_cast<int>(std::count_if(frame, frame + frame_size, [](uint8_t c) { return c; }));
  }
};

using loader = void (*)();

struct image_case {
  loader load;
  int visible;
  int min_col, max_col;
};

TEST_F(SpriteTest, ImagesHaveTheirSizeAndBounds) {
  const image_case cases[] = {{spr_dat, 320, 9, 34},
                              {spr_dat2, 296, 9, 34},
                              {spr_dat3, 296, 7, 32},
                              {spr_dat4, 278, 9, 34}};
  for (const auto& c : cases) {
    // 99 is neither zero nor one of the four colours accepted below, so any leftover pixel upsets
    // both the count and the colour check.
    std::memset(spr, 99, sizeof spr);  // the loader must clear first
    c.load();
    int count = 0, lo_col = 99, hi_col = -1, lo_row = 99, hi_row = -1;
    for (int i = 0; i < spr_w; ++i)
      for (int j = 0; j < spr_h; ++j)
        if (spr[i * spr_h + j]) {
          ++count;
          lo_col = std::min(lo_col, i), hi_col = std::max(hi_col, i);
          lo_row = std::min(lo_row, j), hi_row = std::max(hi_row, j);
          uint8_t v = spr[i * spr_h + j];
          EXPECT_TRUE(v == 2 || v == 15 || v == 120 || v == 193) << int(v);
        }
    EXPECT_EQ(count, c.visible);
    EXPECT_EQ(lo_col, c.min_col);
    EXPECT_EQ(hi_col, c.max_col);
    EXPECT_EQ(lo_row, 6);
    EXPECT_EQ(hi_row, 28);
  }
}

TEST_F(SpriteTest, MirroredStepIsTheStepReflected) {
  spr_dat2();
  std::vector<uint8_t> step(spr, spr + sizeof spr);
  spr_dat3();
  for (int j = 0; j < spr_h; ++j) {
    EXPECT_EQ(spr[j], 0);
    // Column i matches column 41 - i, so the step's columns 9 to 34 become 32 to 7, the bounds in
    // the table above. Column 0 has no partner and must be empty.
    for (int i = 1; i <= 40; ++i) ASSERT_EQ(spr[i * spr_h + j], step[(41 - i) * spr_h + j]);
  }
}

TEST_F(SpriteTest, ClearedCanvasDrawsNothing) {
  spr_dat();
  spr_clr();
  for (int x : {-50, 0, 150, 300}) drawsprite(static_cast<int16_t>(x), 100);
  EXPECT_EQ(set_pixels(), 0);
}

TEST_F(SpriteTest, StandingPlayerInFirstCell) {
  drawplayer(0, 0, 0, 0, 0);
  EXPECT_EQ(set_pixels(), 320);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (at(x, y)) {
        EXPECT_TRUE(x >= 26 && x <= 51 && y >= 19 && y <= 41) << x << "," << y;
      }
  // Eyes: white, with transparent pupils.
  for (int y = 19; y <= 23; ++y)
    for (int x : {34, 35, 36, 37, 40, 41, 42, 43}) {
      bool pupil = (y == 20 || y == 21) && (x == 36 || x == 37 || x == 42 || x == 43);
      EXPECT_EQ(at(x, y), pupil ? 0 : 15) << x << "," << y;
    }
}

TEST_F(SpriteTest, MirroredPlayerInLastCell) {
  drawplayer(5, 4, 0, 0, 2);
  std::vector<uint8_t> got(frame, frame + frame_size);
  std::memset(frame, 0, sizeof frame);
  spr_dat3();
  // The first cell's canvas starts at (17, 13) and cells are 47 by 34, so column 5, row 4 gives 17
  // + 5 * 47 = 252 and 13 + 4 * 34 = 149.
  drawsprite(252, 149);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), frame));
  EXPECT_EQ(set_pixels(), 296);
}

TEST_F(SpriteTest, OffsetShiftsByWholeCells) {
  drawplayer(1, 0, -47, 0, 1);
  std::vector<uint8_t> got(frame, frame + frame_size);
  std::memset(frame, 0, sizeof frame);
  drawplayer(0, 0, 0, 0, 1);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), frame));
}

TEST_F(SpriteTest, LeftOfScreenWrapsToRowAbove) {
  spr_clr();
  // Each column gets its own value, starting at 1 because 0 would not be drawn. At x = -10, column
  // 0 lands at 55 * 320 - 10, which is column 310 of row 54.
  for (int i = 0; i < spr_w; ++i) spr[i * spr_h + 5] = static_cast<uint8_t>(i + 1);
  drawsprite(-10, 50);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(at(310 + i, 54), i + 1);
  for (int i = 10; i < spr_w; ++i) EXPECT_EQ(at(i - 10, 55), i + 1);
}

TEST_F(SpriteTest, FarOffScreenWritesNothingOutside) {
  // Sentinels around the frame catch any write outside its 64000 bytes.
  static uint8_t guarded[frame_size + 2 * 4096];
  std::memset(guarded, 0, sizeof guarded);
  // From here drawing goes to the guarded array, not to frame. It is static, so buffer still
  // points at live memory after the test returns.
  buffer = guarded + 4096;
  spr_dat();
  for (int x : {-32768, -100, 0, 319, 32767})
    for (int y : {-32768, -29, -10, 190, 199, 32767})
      drawsprite(static_cast<int16_t>(x), static_cast<int16_t>(y));
  for (int k = 0; k < 4096; ++k) {
    ASSERT_EQ(guarded[k], 0);
    ASSERT_EQ(guarded[4096 + frame_size + k], 0);
  }
}

}  // namespace
