// The two safety grids: countdown, placement, lifetime and outline.
#include "enemies/safety.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "frame_fixture.h"
#include "gfx/frame.h"
#include "gfx/sprite.h"
#include "platform/pc/rng.h"

namespace {

// Both boxes start absent with their countdowns at zero, and the fixed seed makes the random draws
// of each test repeatable.
struct Safety : frame_fixture {
  void SetUp() override {
    frame_fixture::SetUp();
    box1 = box2 = box_rec{};
    rng_seed(3);
  }
};

TEST_F(Safety, OutlineImage) {
  std::memset(spr, 99, sizeof spr);  // whatever was loaded before goes
  draw_safe();
  std::map<int, int> count;
  int c0 = spr_w, c1 = -1, r0 = spr_h, r1 = -1;
  for (int i = 0; i < spr_w; ++i) {
    for (int j = 0; j < spr_h; ++j) {
      const uint8_t v = spr[i * spr_h + j];
      if (!v) continue;
      ++count[v];
      c0 = std::min(c0, i), c1 = std::max(c1, i), r0 = std::min(r0, j), r1 = std::max(r1, j);
    }
  }
  // The counts add up to 118, the number of pixels the next test finds on the screen.
  EXPECT_EQ(count, (std::map<int, int>{{15, 56}, {19, 54}, {23, 8}}));
  EXPECT_EQ(c0, 3);
  EXPECT_EQ(c1, 37);
  EXPECT_EQ(r0, 3);
  EXPECT_EQ(r1, 26);
  const struct {
    int col, row;
    uint8_t colour;
  } pixels[] = {{3, 3, 23},   {37, 26, 23}, {4, 4, 23},   {36, 25, 23}, {4, 3, 15},
                {10, 26, 15}, {11, 3, 19},  {29, 26, 19}, {30, 3, 15},  {3, 10, 15},
                {37, 11, 19}, {3, 18, 19},  {37, 19, 15}, {5, 5, 0},    {20, 14, 0}};
  for (const auto& p : pixels)
    EXPECT_EQ(spr[p.col * spr_h + p.row], p.colour) << p.col << "," << p.row;
}

TEST_F(Safety, OutlineSpanOnTheScreen) {
  // The outline's canvas bounds, columns 3 to 37 and rows 3 to 26, land on the screen shifted by
  // 47 * col + 17 and 34 * row + 16. Cell (2, 3) therefore spans x 114 to 148 and y 121 to 144.
  for (auto [col, row] : {std::pair{0, 0}, {2, 3}, {5, 4}}) {
    std::memset(frame, 0, sizeof frame);
    box1 = {static_cast<int8_t>(col), static_cast<int8_t>(row), 100, 0};
    safety_box();
    int x0 = 320, x1 = -1, y0 = 200, y1 = -1, n = 0;
    for (int i = 0; i < frame_size; ++i) {
      if (!frame[i]) continue;
      ++n;
      x0 = std::min(x0, i % 320), x1 = std::max(x1, i % 320);
      y0 = std::min(y0, i / 320), y1 = std::max(y1, i / 320);
    }
    EXPECT_EQ(n, 118);
    EXPECT_EQ(x0, 47 * col + 20);
    EXPECT_EQ(x1, 47 * col + 54);
    EXPECT_EQ(y0, 34 * row + 19);
    EXPECT_EQ(y1, 34 * row + 42);
  }
}

TEST_F(Safety, AbsentBoxIsNotDrawnButTheCanvasHoldsItsImage) {
  spr_clr();
  safety_box();
  EXPECT_TRUE(std::all_of(frame, frame + frame_size, [](uint8_t v) { return v == 0; }));
  // The box is absent, yet the outline's corner pixel is back in the cleared canvas: safety_box
  // loads the image whether or not it draws it.
  EXPECT_EQ(spr[3 * spr_h + 3], 23);
}

TEST_F(Safety, BoxIsPresentOn819ConsecutiveFrames) {
  for (box_rec* b : {&box1, &box2}) {
    box1 = box2 = box_rec{};
    // With the timer already at its threshold, 180 for box1 and 270 for box2, the first call
    // places the box, so counting starts on a frame where it is present.
    b->spawn_timer = b == &box1 ? 180 : 270;
    int present = 0, frames = 0;
    std::set<std::pair<int, int>> cells;
    while (frames < 2000) {
      std::memset(frame, 0, sizeof frame);
      safety_box();
      ++frames;
      // The frame on which life returns to 0 is counted in frames but not in present, hence 820
      // against 819.
      if (b->life == 0) break;
      ++present;
      cells.insert({b->col, b->row});
      EXPECT_EQ(b->spawn_timer, 0);  // no countdown while present
      // The top left pixel of the outline for the box's cell, so the box must be drawn on each
      // frame it is present and not merely be alive.
      ASSERT_NE(frame[(34 * b->row + 19) * 320 + 47 * b->col + 20], 0);
    }
    EXPECT_EQ(present, 819);
    EXPECT_EQ(frames, 820);
    EXPECT_EQ(cells.size(), 1u);
  }
}

TEST_F(Safety, PlacedAfterThresholdSuccessfulDraws) {
  for (int pass = 0; pass < 3; ++pass) {
    box1 = box2 = box_rec{};
    int successes[2] = {}, frames[2] = {};
    bool placed[2] = {};
    box_rec* const boxes[2] = {&box1, &box2};
    // At nine frames a success the boxes need about 1620 and 2430 frames, 4050 together. The cap
    // of 20000 stops the loop if a box is never placed.
    while (!(placed[0] && placed[1]) && frames[0] + frames[1] < 20000) {
      // Placement puts the timer back to 0, so the value from before the call is the one that
      // shows how far the countdown had come.
      const int16_t before[2] = {box1.spawn_timer, box2.spawn_timer};
      safety_box();
      for (int i = 0; i < 2; ++i) {
        if (placed[i]) continue;
        ++frames[i];
        if (boxes[i]->life > 0) {
          placed[i] = true;
          // This frame's draw brought it to its threshold.
          EXPECT_EQ(before[i], (i == 0 ? 180 : 270) - 1);
          // The placing draw is a success too, but the reset timer no longer shows it, so it is
          // added by hand: 179 seen as steps of the timer plus this one make 180.
          ++successes[i];
          EXPECT_EQ(boxes[i]->spawn_timer, 0);
          continue;
        }
        // A frame either leaves the timer alone or raises it by one. Any other change would make
        // the sum of successes meaningless.
        const int d = boxes[i]->spawn_timer - before[i];
        ASSERT_TRUE(d == 0 || d == 1);
        successes[i] += d;
      }
    }
    ASSERT_TRUE(placed[0] && placed[1]);
    EXPECT_EQ(successes[0], 180);
    EXPECT_EQ(successes[1], 270);
    // One draw in nine succeeds.
    EXPECT_NEAR(frames[0] / 180.0, 9, 2);
    // The tolerance allows 7 to 11 frames a success, which for 270 successes is 1890 to 2970
    // frames.
    EXPECT_NEAR(frames[1] / 270.0, 9, 2);
  }
}

TEST_F(Safety, PlacementCoversEveryCell) {
  std::set<std::pair<int, int>> cells;
  for (int i = 0; i < 3000; ++i) {
    // Life 0 with the timer at 180 makes every call place the box afresh, so 3000 calls give 3000
    // placements, about 100 for each cell if they are spread evenly.
    box1 = {0, 0, 0, 180};
    safety_box();
    ASSERT_EQ(box1.life, 2);
    ASSERT_TRUE(box1.col >= 0 && box1.col <= 5 && box1.row >= 0 && box1.row <= 4);
    cells.insert({box1.col, box1.row});
  }
  // Six columns by five rows.
  EXPECT_EQ(cells.size(), 30u);
}

}  // namespace
