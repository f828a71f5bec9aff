// Scales a 320 x 200 shot of the game to the picture a 4:3 screen shows,
// for the software centres' screenshot: each pixel a WIDTH / 320 square
// (nearest-neighbour), then the rows stretched to HEIGHT with one linear
// step, as the desktop's sharp scaling draws the window.
//   screenshot IN.png OUT.png WIDTH HEIGHT
#include <cstdio>
#include <cstdlib>
#include <vector>

// The library's own code is compiled here; its warnings are not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "stb_image.h"
#pragma GCC diagnostic pop
#include "stb_image_write.h"

namespace {

constexpr int in_w = 320, in_h = 200;

int usage() {
  std::fprintf(stderr, "usage: screenshot IN.png OUT.png WIDTH HEIGHT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return usage();
  int out_w = std::atoi(argv[3]), out_h = std::atoi(argv[4]);
  if (out_w < in_w || out_w > 4096 || out_w % in_w != 0 || out_h < 1 || out_h > 4096)
    return usage();
  int w = 0, h = 0;
  stbi_uc* in = stbi_load(argv[1], &w, &h, nullptr, 3);
  if (in == nullptr || w != in_w || h != in_h) {
    std::fprintf(stderr, "screenshot: %s is not a %d x %d PNG\n", argv[1], in_w, in_h);
    stbi_image_free(in);
    return 1;
  }
  // Row y of the picture lies at row s of the square-pixel one, which is
  // source row s / k: blend the two rows around it.
  int k = out_w / in_w;
  std::vector<uint8_t> out(static_cast<size_t>(out_w) * out_h * 3);
  for (int y = 0; y < out_h; ++y) {
    double s = (y + 0.5) * in_h * k / out_h - 0.5;
    int s0 = s < 0 ? 0 : static_cast<int>(s);
    int s1 = s0 + 1 < in_h * k ? s0 + 1 : s0;
    double f = s < 0 ? 0 : s - s0;
    const stbi_uc* r0 = in + static_cast<size_t>(s0 / k) * in_w * 3;
    const stbi_uc* r1 = in + static_cast<size_t>(s1 / k) * in_w * 3;
    uint8_t* o = &out[static_cast<size_t>(y) * out_w * 3];
    for (int x = 0; x < out_w; ++x)
      for (int c = 0; c < 3; ++c) {
        int i = (x / k) * 3 + c;
        o[x * 3 + c] = static_cast<uint8_t>(r0[i] * (1 - f) + r1[i] * f + 0.5);
      }
  }
  stbi_image_free(in);
  if (stbi_write_png(argv[2], out_w, out_h, 3, out.data(), out_w * 3) == 0) {
    std::fprintf(stderr, "screenshot: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
