// The desktop host's scaling of a whole frame into a 960 x 720 window.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/desktop/sdl_scaler.h"
#include "hosts/desktop/sdl_video.h"
#include "platform/pc/palette.h"

namespace {

constexpr int window_w = 960;
constexpr int window_h = 720;

void BM_ScaleFrame(benchmark::State& st, scaling_mode mode) {
  // A frame of every colour, so that each output pixel mixes different neighbours.
  std::vector<uint8_t> frame(320 * 200);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 37 / 3);
  std::vector<uint32_t> colours(256);
  for (int c = 0; c < 256; ++c) colours[c] = 0xff000000u | vga_xrgb[c];

  frame_layout l = layout_for(mode, window_w, window_h);
  sdl_scaler scaler;
  scaler.setup(mode, l.dst.w, l.dst.h, l.kx, l.ky);
  std::vector<uint32_t> out(static_cast<size_t>(window_w) * window_h);
  SDL_Rect all = scaler.reach(0, 0, 320, 200);
  for (auto _ : st) {
    scaler.scale(frame.data(), colours.data(), all, out.data(), window_w, 0, 0);
    benchmark::DoNotOptimize(out.data());
  }
  st.SetLabel(std::to_string(l.dst.w) + " x " + std::to_string(l.dst.h) + " picture");
}
BENCHMARK_CAPTURE(BM_ScaleFrame, sharp, scaling_mode::sharp);
BENCHMARK_CAPTURE(BM_ScaleFrame, nearest, scaling_mode::nearest);
BENCHMARK_CAPTURE(BM_ScaleFrame, integer, scaling_mode::integer);

}  // namespace
