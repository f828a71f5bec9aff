/*
 * Draws pixels, rectangles and lines into a frame of 320 by 200 bytes and compares the bytes with
 * expected ones. The fixture points the shared buffer at the middle of a larger zeroed array, so
 * drawing calls write where the helpers read back and TearDown can see what strayed outside. A
 * point lands at y * 320 + x, which is why a column past the edge shows up in a neighbouring row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "gfx/frame.h"
#include "support/null_host.h"

namespace {

using points = std::vector<std::pair<int, int>>;

// The frame with a guard band on both sides, to catch writes outside it.
constexpr int guard = 70000;
uint8_t memory[guard + frame_size + guard];

struct PrimitivesTest : ::testing::Test {
  void SetUp() override {
    std::memset(memory, 0, sizeof memory);
    buffer = memory + guard;
  }
  // Only bytes other than zero are noticed, so a stray write in colour 0 would pass; a drawing
  // test needs another colour for this check to count.
  void TearDown() override {
    EXPECT_TRUE(std::all_of(memory, memory + guard, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(memory + guard + frame_size, memory + sizeof memory,
                            [](uint8_t b) { return b == 0; }));
  }
  static uint8_t at(int x, int y) { return buffer[y * 320 + x]; }
  // The set pixels, in the order of their linear positions.
  static points set_pixels() {
    points out;
    for (int p = 0; p < frame_size; ++p)
      if (buffer[p]) out.emplace_back(p % 320, p / 320);
    return out;
  }
  static std::vector<uint8_t> snapshot() { return {buffer, buffer + frame_size}; }
  static void clear() { std::memset(buffer, 0, frame_size); }
};

// Turns a list in drawing order into the order set_pixels gives: (4, 2) sorts by 2 * 320 + 4 =
// 644, after (0, 0).
points sorted(points p) {
  std::sort(p.begin(), p.end(),
            [](auto a, auto b) { return a.second * 320 + a.first < b.second * 320 + b.first; });
  return p;
}

TEST_F(PrimitivesTest, PixelsFollowTheLinearPosition) {
  MEMPutpixel(320, 0, 1);    // next row, column 0
  MEMPutpixel(-1, 2, 2);     // previous row, last column
  MEMPutpixel(319, 199, 3);  // last byte
  MEMPutpixel(0, -1, 9);     // before the frame
  MEMPutpixel(320, 199, 9);  // just past the frame
  // Cut to 16 bits, the positions of this pixel and the next would be 32768 and 32447, both inside
  // the frame, so the list below would show them.
  MEMPutpixel(-32768, -32768, 9);
  MEMPutpixel(32767, 32767, 9);
  EXPECT_EQ(set_pixels(), (points{{0, 1}, {319, 1}, {319, 199}}));
  EXPECT_EQ(at(0, 1), 1);
  EXPECT_EQ(at(319, 1), 2);
}

TEST_F(PrimitivesTest, RectanglesAcceptCornersInAnyOrder) {
  for (auto draw : {rect, rect_fill}) {
    clear();
    draw(10, 20, 50, 40, 6);
    std::vector<uint8_t> want = snapshot();
    for (auto [x1, y1, x2, y2] : {std::tuple{50, 40, 10, 20}, {50, 20, 10, 40}, {10, 40, 50, 20}}) {
      clear();
      draw(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
           static_cast<int16_t>(y2), 6);
      EXPECT_EQ(snapshot(), want) << x1 << "," << y1 << "," << x2 << "," << y2;
    }
  }
  clear();
  rect(10, 20, 50, 40, 6);
  // 41 columns by 21 rows: two full edges plus two sides of 19 without the shared corners, 120
  // pixels.
  EXPECT_EQ(set_pixels().size(), 2u * 41 + 2u * 19);
  EXPECT_EQ(at(30, 30), 0);
  clear();
  rect_fill(10, 20, 50, 40, 6);
  EXPECT_EQ(set_pixels().size(), 41u * 21);
}

TEST_F(PrimitivesTest, FlatRectangleIsALine) {
  rect(5, 5, 5, 9, 4);
  EXPECT_EQ(set_pixels(), (points{{5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 9}}));
  clear();
  rect_fill(7, 3, 7, 3, 4);
  EXPECT_EQ(set_pixels(), (points{{7, 3}}));
}

TEST_F(PrimitivesTest, FillToColumn320SpillsIntoColumnZero) {
  rect_fill(1, 1, 320, 30, 2);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // Each row covers columns 1 to 320, and column 320 of row y is column 0 of row y + 1. So (0,
      // 1) stays clear while (0, 31), below the rectangle, is set.
      bool in = (y >= 1 && y <= 30 && x >= 1) || (x == 0 && y >= 2 && y <= 31);
      ASSERT_EQ(at(x, y), in ? 2 : 0) << x << "," << y;
    }
}

TEST_F(PrimitivesTest, NothingIsWrittenPastTheLastRow) {
  // The guard bands (checked after every test) stay clean.
  rect_fill(0, 190, 320, 205, 3);
  rect(0, 195, 319, 210, 4);
  line(10, 190, 10, 260, 5);
  line(300, 150, 340, 230, 5);
  EXPECT_EQ(at(319, 194), 3);
  EXPECT_EQ(at(319, 199), 4);
  EXPECT_EQ(at(0, 199), 4);
  EXPECT_EQ(at(10, 199), 5);
  EXPECT_EQ(at(100, 189), 0);
  // Extreme corners neither crash nor write outside the frame.
  rect_fill(-32768, -32768, 32767, 32767, 7);
  rect(-32768, -32768, 32767, 32767, 7);
  line(-32768, -32768, 32767, 32767, 7);
  line(32767, -32768, -32768, 32767, 7);
}

TEST_F(PrimitivesTest, LinesSetTheBresenhamPixels) {
  struct line_case {
    int x1, y1, x2, y2;
    points want;  // in drawing order
  };
  // Exact halves go towards the end point, so a line and its reverse can differ. From (0, 0) to
  // (4, 2), column 1 has height 0.5 and takes row 1; drawn back from (4, 2), the same column takes
  // row 0.
  const line_case cases[] = {
      {3, 3, 3, 3, {{3, 3}}},
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {0, 0, 5, 5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {10, 10, 10, 6, {{10, 10}, {10, 9}, {10, 8}, {10, 7}, {10, 6}}},
      {10, 10, 6, 10, {{10, 10}, {9, 10}, {8, 10}, {7, 10}, {6, 10}}},
  };
  for (const auto& c : cases) {
    clear();
    line(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), static_cast<int16_t>(c.x2),
         static_cast<int16_t>(c.y2), 8);
    EXPECT_EQ(set_pixels(), sorted(c.want)) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST_F(PrimitivesTest, LinesEndOnTheirEndPoint) {
  const int ends[][4] = {{0, 0, 319, 199},   {319, 0, 0, 199},    {160, 100, 17, 3},
                         {5, 190, 300, 185}, {200, 10, 190, 180}, {51, 199, 51, 30}};
  for (const auto& e : ends) {
    clear();
    line(static_cast<int16_t>(e[0]), static_cast<int16_t>(e[1]), static_cast<int16_t>(e[2]),
         static_cast<int16_t>(e[3]), 1);
    // One pixel for each step along the longer axis, plus the start: (0, 0) to (319, 199) gives
    // 320. A gap or a doubled step would change the count.
    int n = 1 + std::max(std::abs(e[2] - e[0]), std::abs(e[3] - e[1]));
    EXPECT_EQ(static_cast<int>(set_pixels().size()), n);
    EXPECT_EQ(at(e[0], e[1]), 1);
    EXPECT_EQ(at(e[2], e[3]), 1);
  }
}

TEST_F(PrimitivesTest, RefreshFillsTheFrameWithoutShowingIt) {
  null_host_scope s;
  refresh(7);
  EXPECT_TRUE(std::all_of(buffer, buffer + frame_size, [](uint8_t b) { return b == 7; }));
  EXPECT_EQ(s.h.presents, 0);
  redraw();
  EXPECT_EQ(s.h.presents, 1);
  EXPECT_TRUE(std::equal(buffer, buffer + frame_size, s.h.last_frame.begin()));
  // The host's last frame still holds 7 everywhere, so a zero there proves that the second redraw
  // passed on the new contents.
  refresh(0);
  redraw();
  EXPECT_EQ(s.h.presents, 2);
  EXPECT_EQ(s.h.last_frame[12345], 0);
}

TEST_F(PrimitivesTest, VideoModesOpenAndCloseTheDisplay) {
  null_host_scope s;
  EXPECT_TRUE(set_mode(19));
  EXPECT_TRUE(set_mode(3));
}

}  // namespace
