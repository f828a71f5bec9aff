// The desktop host asked, outside the game's calls, whether the window has
// been closed (a save waiting for another game's lock): a close is seen,
// and every other event stays for the game's next call.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "hosts/desktop/sdl_host.h"
#include "platform/host.h"
#include "platform/router.h"
#include "platform/setup.h"
#include "support/dummy_sdl_host.h"

namespace {

int last_code = 0;
void keep_last(uint8_t code) { last_code = code; }

void push(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_WINDOWEVENT) {
    e.window.type = type;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
  }
  if (type == SDL_KEYDOWN) {
    e.key.type = type;
    e.key.keysym.scancode = SDL_SCANCODE_DOWN;
    e.key.state = SDL_PRESSED;
  }
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(SdlHostClose, ACloseIsSeenOutsideAFrameAndKeysWait) {
  std::unique_ptr<host> h = dummy_sdl_host(keep_last);
  plat_use_host(h.get());
  ASSERT_TRUE(h->open_display());
  std::vector<uint8_t> frame(64000, 0);
  h->present(frame_view(frame));

  EXPECT_FALSE(plat_close_asked_now()) << "nothing waiting";
  last_code = 0;
  push(SDL_KEYDOWN);
  EXPECT_FALSE(plat_close_asked_now()) << "a key is no close";
  EXPECT_EQ(last_code, 0) << "and it is not handed to the game yet";
  h->present(frame_view(frame));
  EXPECT_EQ(last_code, 80) << "but in the game's next call";

  // The window's close button, and the close of the program as a whole.
  for (Uint32 type : {Uint32{SDL_WINDOWEVENT}, Uint32{SDL_QUIT}}) {
    router_reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    push(SDL_KEYDOWN);
    push(type);
    EXPECT_TRUE(plat_close_asked_now()) << type;
  }

  plat_use_host(nullptr);
  end_dummy_sdl_host(h);
}

}  // namespace
