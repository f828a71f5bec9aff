// The least a web page does to show a 320 x 200 indexed frame at 70 Hz: a
// square moving over a still background, turned into RGBA through a
// 256-colour palette and put into the canvas every 70th of a second, the
// program sleeping (Asyncify) to each deadline in between.
// bench/web_page.sh builds and measures it beside the game's page.
// With ?keys the picture stands still instead, and each key press turns its
// colours in the next frame: bench/page_latency.mjs's yardstick.
#include <emscripten.h>

#include <array>
#include <cstdint>

namespace {

constexpr int width = 320;
constexpr int height = 200;
constexpr int side = 20;
constexpr double period_ms = 1000.0 / 70.0;

std::array<uint8_t, width * height> frame;
std::array<uint8_t, width * height * 4> rgba;
std::array<uint8_t, 256 * 3> palette;

}  // namespace

// clang-format off
EM_JS(void, bare_paint, (const uint8_t* pixels, int size), {
  var canvas = document.getElementById('canvas');
  if (!Module.ctx) Module.ctx = canvas.getContext('2d', { alpha: false });
  Module.ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, size),
                                        320, 200), 0, 0);
});
// Key presses so far (bare_page.html counts them), and whether the page
// was opened with ?keys.
EM_JS(int, bare_presses, (), { return Module.presses | 0; });
EM_JS(int, bare_keys, (), { return location.search.indexOf('keys') >= 0 ? 1 : 0; });
// clang-format on

int main() {
  for (int i = 0; i < 256; ++i) {
    palette[i * 3] = static_cast<uint8_t>(i);
    palette[i * 3 + 1] = static_cast<uint8_t>(255 - i);
    palette[i * 3 + 2] = static_cast<uint8_t>(i * 7);
  }
  bool keys = bare_keys() != 0;
  double next = emscripten_get_now();
  for (int n = 0;; ++n) {
    auto shift = static_cast<uint8_t>(keys ? bare_presses() * 37 : 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) frame[y * width + x] = static_cast<uint8_t>((x ^ y) + shift);
    int sx = keys ? 0 : n % (width - side);
    for (int y = 90; y < 90 + side; ++y)
      for (int x = sx; x < sx + side; ++x) frame[y * width + x] = 255;
    for (int i = 0; i < width * height; ++i) {
      const uint8_t* c = &palette[frame[i] * 3];
      rgba[i * 4] = c[0];
      rgba[i * 4 + 1] = c[1];
      rgba[i * 4 + 2] = c[2];
      rgba[i * 4 + 3] = 255;
    }
    bare_paint(rgba.data(), static_cast<int>(rgba.size()));
    next += period_ms;
    double left = next - emscripten_get_now();
    if (left < 0) next -= left;
    emscripten_sleep(left > 0 ? static_cast<unsigned>(left) : 0);
  }
}
