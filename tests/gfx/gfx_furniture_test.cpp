/*
 * Checks the fixed screen parts: the board grid, the menu window with its animated creature, and
 * the alert box. Drawing goes into the shared frame, which tests often fill with a colour first so
 * that untouched pixels can be told from painted ones. The alert box tests add a host that
 * supplies keys, because alert_box shows the frame and then waits for one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "frame_fixture.h"
#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/furniture.h"
#include "gfx/sprite.h"
#include "input/keyboard.h"
#include "platform/pc/scancodes.h"
#include "support/null_host.h"

namespace {

struct FurnitureTest : frame_fixture {};

// Cells repeat every 47 columns and 34 rows, and each is 44 x 31 pixels. Column 1 of row 0, for
// example, spans x 64 to 107 and y 17 to 47.
bool inside_a_cell(int x, int y) {
  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < 5; ++r)
      if (x >= 47 * c + 17 && x <= 47 * c + 60 && y >= 34 * r + 17 && y <= 34 * r + 47) return true;
  return false;
}

TEST_F(FurnitureTest, GridCoversEverythingButTheCells) {
  std::memset(frame, 5, sizeof frame);
  drawgrid();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // drawgrid also paints the area around the board, so colour 5 may survive only in the cells
      // and at the single pixel (298,15), which the grid lines leave out.
      bool keep = inside_a_cell(x, y) || (x == 298 && y == 15);
      ASSERT_EQ(at(x, y) == 5, keep) << x << "," << y;
    }
}

TEST_F(FurnitureTest, GridLinesAreBevelled) {
  std::memset(frame, 5, sizeof frame);
  drawgrid();
  struct probe {
    int x, y;
    uint8_t colour;
  };
  // Each grid line is three pixels thick, colour 7 on the left or top, 9 in the middle and 1 on
  // the right or bottom.
  const probe probes[] = {
      {61, 15, 7},  {63, 16, 1},                 // where the top line meets the shared line
      {61, 30, 7},  {62, 30, 9},   {63, 30, 1},  // vertical line between columns 0 and 1
      {30, 48, 7},  {30, 49, 9},   {30, 50, 1},  // horizontal line between rows 0 and 1
      {14, 14, 7},  {296, 184, 7}, {297, 185, 9}, {298, 186, 1},  // outer corners
      {14, 100, 7}, {298, 100, 1}, {100, 14, 7},  {100, 186, 1}, {0, 0, 0},
      {7, 100, 0},  {310, 100, 0}, {319, 199, 0}, {100, 5, 0},   {100, 190, 0},
  };
  for (const probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << "," << p.y;
}

// The creature's part of the menu window, as the given image draws it.
std::vector<uint8_t> creature(void (*load)()) {
  // Without a loader this cuts the 40 x 30 area out of the current frame. With one, it draws that
  // image alone at (4,83) on a cleared frame, cuts out the same area through a second call and
  // restores the frame.
  std::vector<uint8_t> out;
  for (int y = 83; y < 113; ++y)
    for (int x = 6; x < 46; ++x) out.push_back(frame[y * 320 + x]);
  if (load != nullptr) {
    std::vector<uint8_t> keep(frame, frame + frame_size);
    std::memset(frame, 0, sizeof frame);
    load();
    drawsprite(4, 83);
    out = creature(nullptr);
    std::copy(keep.begin(), keep.end(), frame);
  }
  return out;
}

TEST_F(FurnitureTest, MenuCreatureOpensItsMouthOnTheThreeHundredthCall) {
  const std::vector<uint8_t> shut = creature(spr_dat), open = creature(spr_dat4);
  ASSERT_NE(shut, open);
  // The animation is driven by calls, not time, and its counter must start at 0 for the numbers
  // below. The mouth is still open on call 401, which sets the counter back to 0, and shut again
  // on call 402.
  menu_anim = 0;
  for (int n = 1; n <= 402; ++n) {
    draw_menu("Main Menu", 99, 4, 40, 112);
    if (n == 1 || n == 299 || n == 402) {
      EXPECT_EQ(creature(nullptr), shut) << n;
    }
    if (n == 300 || n == 401) {
      EXPECT_EQ(creature(nullptr), open) << n;
    }
    if (n == 400) {
      EXPECT_EQ(menu_anim, 400);
    }
    if (n == 401) {
      EXPECT_EQ(menu_anim, 0);
    }
    if (n == 402) {
      EXPECT_EQ(menu_anim, 1);
    }
  }
}

TEST_F(FurnitureTest, MenuFrameColours) {
  std::memset(frame, 5, sizeof frame);
  menu_anim = 0;
  draw_menu("Options", 109, 1, 32, 104);
  struct probe {
    int x, y;
    uint8_t colour;
  };
  const probe probes[] = {
      {0, 0, 32},    {0, 31, 32},    {0, 199, 32},   {319, 0, 32},  // light outer edges
      {1, 1, 1},     {300, 20, 1},   {20, 180, 1},                  // title bar and panel
      {1, 199, 104}, {51, 199, 104}, {51, 100, 104}, {51, 30, 104}, {319, 30, 104}, {319, 1, 104},
      {52, 2, 32},   {51, 2, 104},   {52, 29, 1},    {100, 100, 0}, {319, 199, 0},  // cleared frame
      {5, 60, 104},  {46, 60, 104},  {6, 140, 32},   {46, 140, 32}, {20, 70, 0},    // window
      {10, 135, 15}, {34, 135, 15},                                                 // caption
  };
  for (const probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << "," << p.y;
  // The title: white on top, dark edge one row above, light edge one row below.
  gchar('O');
  // The title starts at column 109 and row 8, so bit k of glyph row r lands at (109 + k, 8 + r).
  for (int r = 0; r < 14; ++r)
    for (int k = 0; k < 8; ++k)
      if (chr_img[r] & (0x80 >> k)) {
        EXPECT_EQ(at(109 + k, 8 + r), 15);
      }
  // The O's top row (row 2, 0x38) shows dark just above the white, its
  // bottom row (row 10) light just below.
  for (int x = 111; x <= 113; ++x) {
    EXPECT_EQ(at(x, 9), 104) << x;
    EXPECT_EQ(at(x, 10), 15) << x;
    EXPECT_EQ(at(x, 18), 15) << x;
    EXPECT_EQ(at(x, 19), 32) << x;
  }
}

// The host is a member, so it is in place before SetUp installs the key handler. Colour 3 fills
// the frame to show where the box ends.
struct AlertBoxTest : FurnitureTest {
  null_host_scope s;
  void SetUp() override {
    FurnitureTest::SetUp();
    install_keys();
    std::memset(frame, 3, sizeof frame);
  }
};

TEST_F(AlertBoxTest, ShowsTheBoxAndReturnsOnAKey) {
  s.h.keys.push_back(sc_space);
  alert_box("Game Over", 130);
  EXPECT_EQ(kbinpt, 0);
  // One present is enough because the box does not change while it waits. The probes put its
  // outline at x 10 to 310 and y 85 to 115, with the background untouched just outside.
  EXPECT_EQ(s.h.presents, 1);
  EXPECT_EQ(s.h.delayed_ms, 120);
  EXPECT_TRUE(std::equal(frame, frame + frame_size, s.h.last_frame.begin()));
  EXPECT_EQ(at(10, 85), 1);
  EXPECT_EQ(at(310, 115), 1);
  EXPECT_EQ(at(11, 86), 9);
  EXPECT_EQ(at(9, 85), 3);
  EXPECT_EQ(at(10, 116), 3);
  int white = 0;
  for (int y = 94; y < 108; ++y)
    for (int x = 130; x < 130 + 9 * 8; ++x) white += at(x, y) == 15;
  EXPECT_GT(white, 0);
}

TEST_F(AlertBoxTest, ReleaseCodeAlsoCloses) {
  s.h.keys.push_back(sc_space + sc_release);
  alert_box("Paused - Press any key to continue", 24);
  EXPECT_EQ(kbinpt, 0);
  EXPECT_TRUE(s.h.keys.empty());
}

TEST_F(AlertBoxTest, KeysBeforeTheBoxIsShownAreDiscarded) {
  // Neither this pending press nor the release that arrives during the present may close the box,
  // or the player would never get to read it. Only a key taken from the queue after that counts.
  kbinpt = sc_space;  // the key that opened the box is still pending
  s.h.after_present = [](null_host&) { plat_deliver_key(sc_space + sc_release); };
  s.h.keys = {sc_enter, sc_esc};
  alert_box("Whoops!  You ate the wrong answer!", 30);
  EXPECT_EQ(s.h.keys.size(), 1u);  // waited for the Enter, left the Escape
  EXPECT_EQ(kbinpt, 0);
}

// No key is queued here, so the wait must end by throwing plat_quit instead of returning as if the
// box had been closed.
TEST_F(AlertBoxTest, ClosingTheProgramEndsTheWait) {
  EXPECT_THROW(alert_box("You were eaten by a Skarbit!", 52), plat_quit);
}

}  // namespace
