/*
 * Checks the fifteen enemy pictures by loading them one at a time into the shared canvas spr and
 * reading the pixels back. The tests get a loader by number from skarbit_image, except that
 * load_skarbit is called directly where its canvas is compared with the loader's. The picture
 * checks fill the canvas with garbage before a load, so pixels left from an earlier picture cannot
 * pass for the new one. Since each load overwrites spr, a test that compares pictures must copy
 * the canvas out before the next load.
 */
#include "enemies/images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gfx/sprite.h"

namespace {

struct expected_image {
  int n;
  int min_col, max_col, min_row, max_row;
  int pixels;
  std::vector<int> colours;  // most frequent first
};

// Bounds are inclusive canvas positions and colour 0 counts as empty. Image 1, for example, fills
// columns 7 to 30 and rows 4 to 27, a 24 by 24 area with 331 of its 576 pixels set.
const expected_image images[] = {
    {1, 7, 30, 4, 27, 331, {112, 4, 185, 52, 26, 53, 28, 29, 15, 30}},
    {2, 7, 29, 4, 27, 345, {112, 4, 185, 52, 15, 27, 29, 30, 53}},
    {3, 12, 34, 4, 27, 349, {112, 4, 185, 52, 15, 27, 29, 30, 53}},
    {4, 9, 30, 3, 25, 361, {108, 5, 15, 180, 29, 22, 23, 28, 21, 59}},
    {5, 9, 30, 3, 25, 379, {108, 5, 180, 15, 22, 23, 28, 21}},
    {6, 11, 32, 3, 25, 380, {5, 108, 180, 15, 22, 23, 28, 21}},
    {7, 7, 31, 6, 28, 314, {120, 15, 47, 192, 13, 2, 27, 25, 20, 26, 10, 22, 29, 28}},
    {8, 9, 34, 6, 28, 317, {120, 15, 47, 13, 192, 2, 27, 25, 20, 10, 22, 26, 29, 28}},
    {9, 8, 33, 6, 28, 307, {120, 47, 15, 192, 13, 2, 25, 27, 10, 20, 26, 29, 22, 28}},
    {10, 6, 29, 6, 27, 300, {104, 1, 15, 177, 24, 29, 30, 4, 112, 28}},
    {11, 6, 31, 5, 27, 390, {104, 1, 177, 15, 24, 30, 29, 112, 4}},
    {12, 10, 35, 5, 27, 391, {1, 104, 177, 15, 24, 29, 30, 4, 112}},
    {13, 7, 29, 6, 28, 314, {140, 212, 14, 2, 15, 29, 24, 30, 191, 119}},
    {14, 6, 29, 4, 28, 342, {140, 14, 212, 2, 15, 191, 24, 30, 29}},
    {15, 12, 35, 4, 28, 342, {14, 140, 212, 2, 15, 191, 24, 30, 29}},
};

// Loads image n into a canvas full of garbage, so a loader that skips the
// clear leaves traces.
void load(int n) {
  std::memset(spr, 0xAB, sizeof spr);
  image_loader f = skarbit_image(n);
  // ASSERT_NE returns from load alone, so after a missing loader the calling test carries on with
  // the 0xAB canvas.
  ASSERT_NE(f, nullptr) << "image " << n;
  f();
}

// The canvas is stored column by column: at(7, 4) reads spr[7 * spr_h + 4]. Swapping the factors
// would read a different pixel.
uint8_t at(int col, int row) { return spr[col * spr_h + row]; }

TEST(EnemyImages, EachHasItsBoundsPixelCountAndColourOrder) {
  for (const auto& e : images) {
    SCOPED_TRACE("image " + std::to_string(e.n));
    load(e.n);
    // The bounds start inverted, so the first set pixel replaces all four. An empty canvas would
    // leave max_col and max_row at -1.
    int min_col = spr_w, max_col = -1, min_row = spr_h, max_row = -1, pixels = 0;
    std::map<int, int> freq;
    for (int i = 0; i < spr_w; ++i) {
      for (int j = 0; j < spr_h; ++j) {
        if (at(i, j) == 0) continue;
        ++pixels;
        ++freq[at(i, j)];
        min_col = std::min(min_col, i);
        max_col = std::max(max_col, i);
        min_row = std::min(min_row, j);
        max_row = std::max(max_row, j);
      }
    }
    EXPECT_EQ(min_col, e.min_col);
    EXPECT_EQ(max_col, e.max_col);
    EXPECT_EQ(min_row, e.min_row);
    EXPECT_EQ(max_row, e.max_row);
    EXPECT_EQ(pixels, e.pixels);
    // Exactly the listed colours, none of them the garbage byte.
    std::vector<int> used;
    for (const auto& [colour, count] : freq) used.push_back(colour);
    // The map yields its keys in ascending order, so the table's list, which is ordered by
    // frequency, has to be sorted on a copy before the two can be compared.
    std::vector<int> listed = e.colours;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(used, listed);
    // Counts fall along the list; the drawn images keep them strictly apart
    // so the order is unambiguous (image 1's own data has a tie).
    for (size_t k = 1; k < e.colours.size(); ++k) {
      // Indexing adds a zero count for a listed colour that is absent. That cannot hide the
      // absence, because used was filled before this loop.
      const int before = freq[e.colours[k - 1]], after = freq[e.colours[k]];
      if (e.n == 1) {
        EXPECT_GE(before, after) << e.colours[k - 1] << " before " << e.colours[k];
      } else {
        EXPECT_GT(before, after) << e.colours[k - 1] << " before " << e.colours[k];
      }
    }
  }
}

TEST(EnemyImages, KindOneFrontViewIsExact) {
  // Rows 4 to 27, columns 7 to 30.
  const char* rows[] = {
      ".......RRRRRRRRk........", ".....RrrrrRRRRRRRk......", "....RrrrrrRRRRRRRRk.....",
      "....rrrrrrrRRRRRRRR.....", "..Rrr.............RRk...", "..rr.BBTTTT.TTTTBB.RR...",
      "..rr.BTT...B...TTB.RR...", ".RrrrrrrrrrRRRRRRRRRRk..", ".rrrrrrrrrRRRRRRRRRRRR..",
      "Rr.RrrrrrrRRRRRRRRRk.Rk.", "rr..RrrrrRRRRRRRRRk..RR.", "rr....RrRRRRRRRRk....RR.",
      "rrR.....11...11.....kRR.", "Rrr.....W1...21.....RRk.", ".rr..W3.........31..RR..",
      ".Rrr.33....42...11.RRk..", "..Rrrrr....22...rrRRk...", "...RrrrRRRRRRRRRRRRk....",
      "....RrrrrRRRRRRRRRR.....", "....rrRkRRRRRRRkrRR.....", "...krRR.........rrRk....",
      "..krrRR.........rrRRk...", "krrrrRR.........rrRRRRRk", "rkrkRRRR.......rrRRRkRkR",
  };
  // Colour by letter in the drawing above. The at() lookup below throws on a letter that has no
  // entry, so a typing slip in the rows cannot pass as a colour.
  const std::map<char, int> colour = {{'.', 0},  {'R', 112}, {'r', 4},  {'k', 185},
                                      {'T', 52}, {'B', 53},  {'W', 15}, {'1', 26},
                                      {'2', 28}, {'3', 29},  {'4', 30}};
  load(1);
  for (int j = 0; j < spr_h; ++j) {
    for (int i = 0; i < spr_w; ++i) {
      const bool inside = i >= 7 && i <= 30 && j >= 4 && j <= 27;
      // The drawing starts at column 7 and row 4, hence the offsets: canvas pixel (14, 4) reads
      // rows[0][7], an 'R', and must be 112. Outside the drawing the canvas must be 0, which also
      // shows that the garbage was cleared.
      const int want = inside ? colour.at(rows[j - 4][i - 7]) : 0;
      EXPECT_EQ(at(i, j), want) << "column " << i << " row " << j;
    }
  }
}

TEST(EnemyImages, SideViewsDifferFromTheFront) {
  for (int kind : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    // Each kind owns three consecutive images, front, left and right: kind 2 has 4, 5 and 6.
    load(3 * kind - 2);
    std::vector<uint8_t> front(spr, spr + sizeof spr);
    load(3 * kind - 1);
    std::vector<uint8_t> left(spr, spr + sizeof spr);
    load(3 * kind);
    std::vector<uint8_t> right(spr, spr + sizeof spr);
    EXPECT_NE(left, front);
    EXPECT_NE(right, front);
    EXPECT_NE(left, right);
  }
}

// The kept copies give each image's own canvas, over any canvas before, in
// any order of calls.
TEST(EnemyImages, LoadSkarbitGivesTheLoadersCanvas) {
  // Image 1 is asked for twice, first early and then after all the others, so a kept copy spoiled
  // by a later load would show.
  for (int n : {15, 1, 8, 2, 14, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 1}) {
    load(n);
    std::vector<uint8_t> want(spr, spr + sizeof spr);
    // Without this refill the canvas would still hold the wanted picture from load(n), and a
    // load_skarbit that did nothing would pass.
    std::memset(spr, 0xAB, sizeof spr);
    load_skarbit(n);
    EXPECT_EQ(std::vector<uint8_t>(spr, spr + sizeof spr), want) << "image " << n;
  }
}

TEST(EnemyImages, OnlyNumbersOneToFifteenHaveLoaders) {
  // The numbers just outside both ends of the range, and a negative one, must give a null pointer
  // rather than a neighbouring loader.
  EXPECT_EQ(skarbit_image(0), nullptr);
  EXPECT_EQ(skarbit_image(16), nullptr);
  EXPECT_EQ(skarbit_image(-1), nullptr);
  EXPECT_EQ(skarbit_image(1), &skarbit_1);
  EXPECT_EQ(skarbit_image(15), &skarbit_15);
}

}  // namespace
