// Writes the web page's icons: the creature with its mouth open, drawn from
// the game's own sprite, on black, as square PNGs of the sizes asked for.
//   web_icon SIZE FILE [SIZE FILE ...]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gfx/sprite.h"
#include "platform/palette.h"
#include "stb_image_write.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 != 1) {
    std::fprintf(stderr, "usage: web_icon SIZE FILE [SIZE FILE ...]\n");
    return 2;
  }
  spr_clr();
  spr_dat4();
  // The sprite centred in a square with a margin, so that a round mask
  // keeps all of it.
  constexpr int side = 48;
  for (int a = 1; a + 1 < argc; a += 2) {
    int size = std::atoi(argv[a]);
    if (size < side) return 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 3, 0);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        int i = x * side / size - (side - spr_w) / 2;
        int j = y * side / size - (side - spr_h) / 2;
        if (i < 0 || i >= spr_w || j < 0 || j >= spr_h) continue;
        const rgb& c = vga_palette[spr[i * spr_h + j]];
        uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
      }
    if (stbi_write_png(argv[a + 1], size, size, 3, pixels.data(), size * 3) == 0) {
      std::fprintf(stderr, "web_icon: cannot write %s\n", argv[a + 1]);
      return 1;
    }
  }
  return 0;
}
