// Where the desktop window puts the 320 x 200 picture for each scaling mode.
#include <gtest/gtest.h>

#include "hosts/desktop/sdl_video.h"

namespace {

TEST(Layout, PictureRectangleAndMultiples) {
  const struct {
    scaling_mode mode;
    int w, h;
    SDL_Rect dst;
    int kx, ky;
  } cases[] = {
      // 4:3, letterboxed; sharp enlarges to the next whole multiples first.
      {scaling_mode::sharp, 960, 720, {0, 0, 960, 720}, 3, 4},
      {scaling_mode::sharp, 1920, 1080, {240, 0, 1440, 1080}, 5, 6},
      {scaling_mode::nearest, 1000, 1000, {0, 125, 1000, 750}, 4, 4},
      {scaling_mode::sharp, 320, 240, {0, 0, 320, 240}, 1, 2},
      // Integer: exact 4:3 (5 across, 6 down) where it fits, else square.
      {scaling_mode::integer, 1600, 1200, {0, 0, 1600, 1200}, 5, 6},
      {scaling_mode::integer, 1920, 1080, {160, 40, 1600, 1000}, 5, 5},
      {scaling_mode::integer, 960, 720, {0, 60, 960, 600}, 3, 3},
      {scaling_mode::integer, 200, 100, {-60, -50, 320, 200}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    frame_layout l = layout_for(c.mode, c.w, c.h);
    EXPECT_EQ(l.dst.x, c.dst.x);
    EXPECT_EQ(l.dst.y, c.dst.y);
    EXPECT_EQ(l.dst.w, c.dst.w);
    EXPECT_EQ(l.dst.h, c.dst.h);
    EXPECT_EQ(l.kx, c.kx);
    EXPECT_EQ(l.ky, c.ky);
  }
}

TEST(Layout, WindowScaleFitsTheScreen) {
  const struct {
    int scale, w, h, fits;
  } cases[] = {
      {5, 1280, 1024, 4},  // 1600 x 1200 would not fit; 1280 x 960 does
      {3, 1920, 1080, 3},  // the default where it fits
      {3, 1024, 600, 2},   // the default on a small screen: 640 x 480
      {4, 1280, 960, 4},   // exactly the screen
      {4, 1279, 960, 3},  {16, 3840, 2160, 9}, {3, 300, 200, 1},  // never below 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " on " << c.w << "x" << c.h);
    EXPECT_EQ(fitting_scale(c.scale, c.w, c.h), c.fits);
  }
}

TEST(Layout, DefaultWindowSuitsTheScreen) {
  const struct {
    int w, h, frame_w, frame_h, scale;
  } cases[] = {
      {3840, 2160, 0, 0, 7},     // 2240 x 1680: 78 % of the height
      {3840, 2160, 2, 1700, 1},  // a frame that leaves no room
      {3840, 2100, 0, 0, 7},     // a task bar taken off
      {2560, 1440, 0, 0, 5},     // 1600 x 1200 in 1224 rows
      {2560, 1400, 10, 40, 4},   // the frame pushes it down a step
      {1920, 1080, 0, 0, 3},     // 720 of 918 rows: the classic window
      {1280, 1024, 0, 0, 3},     // 4 fits the screen, not comfortably
      {1366, 728, 0, 0, 3},      // too close for 85 %, yet 960 x 720 fits
      {1366, 728, 0, 30, 2},     // and with a title bar it does not
      {1024, 600, 0, 0, 2},      // 640 x 480 on a small screen
      {300, 200, 0, 0, 1},       // never below 1
      {32000, 18000, 0, 0, 16},  // nor above 16
      {1080, 1920, 0, 0, 3},     // portrait: 85 % of the width takes 2; 3 fits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.w << "x" << c.h << " framed " << c.frame_w << "x" << c.frame_h);
    EXPECT_EQ(suited_scale(c.w, c.h, c.frame_w, c.frame_h), c.scale);
  }
}

}  // namespace
