// The processor's scaling of the frame for the window surface: each mode on
// a tiny frame against pixels worked out by hand, and a picture redrawn part
// by part equal to the same picture drawn whole.
#include "hosts/desktop/sdl_scaler.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "hosts/desktop/sdl_video.h"
#include "platform/pc/video.h"

namespace {

// Colours of palette indices 0..8 as pixels; halfway mixes are rounded down
// channel by channel.
constexpr uint32_t red = 0xFF0000, blue = 0x0000FF, green = 0x00FF00, white = 0xFFFFFF;
constexpr uint32_t A = red, B = blue, C = green, D = white, E = 0x102030, F = 0x405060,
                   G = 0x708090, H = 0xA0B0C0, I = 0xD0E0F0;
const uint32_t colours[256] = {A, B, C, D, E, F, G, H, I};

std::vector<uint32_t> scale_all(sdl_scaler& s, const std::vector<uint8_t>& frame,
                                const uint32_t* pal) {
  std::vector<uint32_t> out(static_cast<size_t>(s.width()) * s.height(), 0xDEADBEEF);
  s.scale(frame.data(), pal, SDL_Rect{0, 0, s.width(), s.height()}, out.data(), s.width(), 0, 0);
  return out;
}

TEST(SdlScaler, EachModeOnATinyFrame) {
  const struct {
    const char* what;
    scaling_mode mode;
    int source_w, source_h, w, h, kx, ky;
    std::vector<uint8_t> frame;  // palette indices
    std::vector<uint32_t> want;  // row after row
  } cases[] = {
      // 3 pixels onto 4: the frame pixel under each output pixel's centre
      // (centres at 0.375, 1.125, 1.875 and 2.625 frame pixels).
      {"nearest 3x3 to 4x4",
       scaling_mode::nearest,
       3,
       3,
       4,
       4,
       2,
       2,
       {0, 1, 2, 3, 4, 5, 6, 7, 8},
       {A, B, B, C,  //
        D, E, E, F,  //
        D, E, E, F,  //
        G, H, H, I}},
      // Whole multiples, 2 across and 3 down.
      {"integer 2x2 to 4x6", scaling_mode::integer, 2, 2, 4, 6, 2, 3, {0, 1, 2, 3}, {A, A, B, B,  //
                                                                                     A, A, B, B,  //
                                                                                     A, A, B, B,  //
                                                                                     C, C, D, D,  //
                                                                                     C, C, D, D,  //
                                                                                     C, C, D, D}},
      // Enlarged twice (4 x 4), then sampled at the 3 centres: only the
      // middle pixel falls between two frame pixels, half and half.
      {"sharp 2x2 to 3x3",
       scaling_mode::sharp,
       2,
       2,
       3,
       3,
       2,
       2,
       {0, 1, 2, 3},
       {red, 0x7F007F, blue,           //
        0x7F7F00, 0x7F7F7F, 0x7F7FFF,  //
        green, 0x7FFF7F, white}},
      // Across: enlarged 3 times (6 pixels) and sampled at 5 centres, at
      // 0.1, 1.3, 2.5, 3.7 and 4.9: one mixed pixel where A meets B.
      {"sharp 2x2 to 5x3",
       scaling_mode::sharp,
       2,
       2,
       5,
       3,
       3,
       2,
       {0, 1, 2, 3},
       {red, red, 0x7F007F, blue, blue,                    //
        0x7F7F00, 0x7F7F00, 0x7F7F7F, 0x7F7FFF, 0x7F7FFF,  //
        green, green, 0x7FFF7F, white, white}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sdl_scaler s;
    s.setup(c.mode, c.w, c.h, c.kx, c.ky, c.source_w, c.source_h);
    ASSERT_EQ(s.width(), c.w);
    ASSERT_EQ(s.height(), c.h);
    EXPECT_EQ(scale_all(s, c.frame, colours), c.want);
  }
}

// Picture offsets and pitch: the scaled part lands at (ox, oy) of a larger
// surface and nothing around it is touched.
TEST(SdlScaler, DrawsAtItsPlaceInTheSurface) {
  sdl_scaler s;
  s.setup(scaling_mode::integer, 2, 2, 1, 1, 2, 2);
  const std::vector<uint8_t> frame{0, 1, 2, 3};
  constexpr uint32_t o = 0xDEADBEEF;
  std::vector<uint32_t> out(4 * 3, o);
  s.scale(frame.data(), colours, SDL_Rect{0, 0, 2, 2}, out.data(), 4, 1, 1);
  EXPECT_EQ(out, (std::vector<uint32_t>{o, o, o, o,  //
                                        o, A, B, o,  //
                                        o, C, D, o}));
}

// Successive frames that each change a little, drawn as the window surface
// does (the part their changes reach, over the last picture), stay equal to
// each frame drawn whole, for each mode and a few window sizes.
TEST(SdlScaler, PartlyRedrawnEqualsWhole) {
  std::mt19937 rng(11);
  std::vector<uint32_t> pal(256);
  for (uint32_t& p : pal) p = rng() & 0xFFFFFF;
  std::vector<uint8_t> frame(frame_size);
  for (uint8_t& p : frame) p = static_cast<uint8_t>(rng());

  // Changed rectangles [x0, x1) x [y0, y1), one per frame: corners, edges,
  // single pixels and a block.
  const SDL_Rect changes[] = {{0, 0, 1, 1},    {319, 199, 1, 1}, {319, 0, 1, 1},   {0, 199, 1, 1},
                              {100, 50, 7, 3}, {0, 80, 320, 1},  {160, 0, 1, 200}, {33, 121, 2, 2}};
  const scaling_mode modes[] = {scaling_mode::sharp, scaling_mode::nearest, scaling_mode::integer};
  const SDL_Point sizes[] = {{960, 720}, {333, 250}, {1366, 768}, {1600, 1200}};
  for (scaling_mode mode : modes) {
    for (SDL_Point size : sizes) {
      SCOPED_TRACE(::testing::Message()
                   << "mode " << static_cast<int>(mode) << ", " << size.x << " x " << size.y);
      frame_layout l = layout_for(mode, size.x, size.y);
      sdl_scaler part, whole;
      part.setup(mode, l.dst.w, l.dst.h, l.kx, l.ky);
      whole.setup(mode, l.dst.w, l.dst.h, l.kx, l.ky);
      std::vector<uint8_t> f = frame;
      std::vector<uint32_t> shown = scale_all(part, f, pal.data());
      for (const SDL_Rect& ch : changes) {
        for (int y = ch.y; y < ch.y + ch.h; ++y)
          for (int x = ch.x; x < ch.x + ch.w; ++x) f[y * frame_w + x] ^= 0x5A;
        SDL_Rect r = part.reach(ch.x, ch.y, ch.x + ch.w, ch.y + ch.h);
        ASSERT_GT(r.w, 0);
        ASSERT_LT(static_cast<int64_t>(r.w) * r.h, static_cast<int64_t>(l.dst.w) * l.dst.h);
        part.scale(f.data(), pal.data(), r, shown.data(), part.width(), 0, 0);
        ASSERT_EQ(shown, scale_all(whole, f, pal.data()))
            << "after the change at " << ch.x << ", " << ch.y;
      }
    }
  }
}

}  // namespace
