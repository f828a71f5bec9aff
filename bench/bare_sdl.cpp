// The least an SDL program does to show a frame without a GPU: a 960 x 720
// window, SDL's software renderer on the window's own surface, one lit
// 320 x 200 frame scaled into it, presented once; then it waits to be
// closed. The yardstick for the game's start-up time.
//
// bare_sdl --keys: instead, a frame each 70th of a second on the steady
// clock's absolute deadlines, each key press turning the picture's colours
// in the next one. The yardstick for the game's key-to-screen time.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Draws the indexed frame through the palette shifted by shift into the
// texture and presents it.
void show(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<uint8_t>& frame,
          const uint32_t* palette, int w, int h, uint8_t shift) {
  void* pixels = nullptr;
  int pitch = 0;
  SDL_LockTexture(texture, nullptr, &pixels, &pitch);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < w; ++x) row[x] = palette[static_cast<uint8_t>(frame[y * w + x] + shift)];
  }
  SDL_UnlockTexture(texture);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

// Polls the events, shows a frame and sleeps to the next deadline, until
// the window is closed.
void key_loop(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<uint8_t>& frame,
              const uint32_t* palette, int w, int h) {
  using clock = std::chrono::steady_clock;
  const auto period = std::chrono::nanoseconds(1'000'000'000 / 70);
  auto next = clock::now();
  uint8_t shift = 0;
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      if (e.type == SDL_QUIT) return;
      if (e.type == SDL_KEYDOWN && e.key.repeat == 0) shift = static_cast<uint8_t>(shift + 37);
    }
    show(renderer, texture, frame, palette, w, h, shift);
    next += period;
    if (next < clock::now()) next = clock::now();
    std::this_thread::sleep_until(next);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool keys = argc > 1 && std::strcmp(argv[1], "--keys") == 0;
  constexpr int frame_w = 320, frame_h = 200, window_w = 960, window_h = 720;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("SDL_Init: %s", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        window_w, window_h, 0);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* texture = renderer != nullptr
                             ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                 SDL_TEXTUREACCESS_STREAMING, frame_w, frame_h)
                             : nullptr;
  if (texture == nullptr) {
    SDL_Log("%s", SDL_GetError());
    return 1;
  }
  // An indexed frame through a grey palette, as the game's frames are.
  std::vector<uint8_t> frame(frame_w * frame_h);
  for (int i = 0; i < frame_w * frame_h; ++i) frame[i] = static_cast<uint8_t>(i % 251 + 1);
  uint32_t palette[256];
  for (uint32_t i = 0; i < 256; ++i) palette[i] = i * 0x010101u;
  show(renderer, texture, frame, palette, frame_w, frame_h, 0);
  if (keys) key_loop(renderer, texture, frame, palette, frame_w, frame_h);

  SDL_Event e;
  while (!keys && SDL_WaitEvent(&e) != 0 && e.type != SDL_QUIT) {
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
