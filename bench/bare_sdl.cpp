// The least an SDL program does to show a frame without a GPU: a 960 x 720
// window, SDL's software renderer on the window's own surface, one lit
// 320 x 200 frame scaled into it, presented once; then it waits to be
// closed. The yardstick for the game's start-up time.
#include <SDL.h>

#include <cstdint>
#include <vector>

int main(int, char**) {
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
  void* pixels = nullptr;
  int pitch = 0;
  SDL_LockTexture(texture, nullptr, &pixels, &pitch);
  for (int y = 0; y < frame_h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < frame_w; ++x) row[x] = palette[frame[y * frame_w + x]];
  }
  SDL_UnlockTexture(texture);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);

  SDL_Event e;
  while (SDL_WaitEvent(&e) != 0 && e.type != SDL_QUIT) {
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
