// The desktop host's SDL objects have one owner each: the window goes with
// close() or with its owner, on every path, once.
#include "hosts/desktop/sdl_video.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <type_traits>
#include <vector>

#include "platform/host.h"

namespace {

// Neither the hosts nor the window's owner can be copied or moved: a copy
// would destroy the window twice, a moved-from host would close it early.
static_assert(!std::is_copy_constructible_v<host> && !std::is_copy_assignable_v<host>);
static_assert(!std::is_move_constructible_v<host> && !std::is_move_assignable_v<host>);
static_assert(!std::is_copy_constructible_v<sdl_video> && !std::is_copy_assignable_v<sdl_video>);
static_assert(!std::is_move_constructible_v<sdl_video> && !std::is_move_assignable_v<sdl_video>);

// SDL numbers windows from 1 in the order they are made.
bool window_exists(Uint32 id) { return SDL_GetWindowFromID(id) != nullptr; }

class SdlVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL's window-less driver: windows and their surfaces, drawn nowhere.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    opts.renderer = renderer_mode::software;
    opts.scale = 1;
  }
  void TearDown() override { SDL_Quit(); }

  plat_options opts;
  std::vector<uint8_t> frame = std::vector<uint8_t>(64000, 14);
};

TEST_F(SdlVideo, WindowGoesWithCloseOrItsOwner) {
  {
    sdl_video v;
    ASSERT_TRUE(v.open(opts)) << v.error();
    EXPECT_TRUE(window_exists(1));
    v.draw(frame.data());
    v.flip();
    v.close();
    EXPECT_FALSE(window_exists(1));
    v.close();  // closing twice is harmless

    // Opened again, then left to its owner without close().
    ASSERT_TRUE(v.open(opts)) << v.error();
    EXPECT_TRUE(window_exists(2));
    v.toggle_fullscreen();
    v.draw(frame.data());
    v.toggle_fullscreen();
    frame[12345] = 4;
    v.draw(frame.data());
    v.flip();
  }
  EXPECT_FALSE(window_exists(2));
}

// Where OpenGL cannot make the window, the window surface draws instead.
TEST_F(SdlVideo, AcceleratedFallsBackToTheWindowSurface) {
  opts.renderer = renderer_mode::accelerated;
  sdl_video v;
  v.choose(opts);
  ASSERT_TRUE(v.open(opts)) << v.error();
  EXPECT_EQ(v.description(), "window surface, drawn by the processor");
  v.draw(frame.data());
  v.flip();
  v.reset_textures();  // no renderer: nothing to make again
  v.close();
  for (Uint32 id = 1; id <= 3; ++id) EXPECT_FALSE(window_exists(id)) << id;
}

}  // namespace
