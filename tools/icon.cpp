// Draws the game's icons from its own sprite: the creature with its mouth
// open, as square PNGs of the sizes asked for.
//   icon web SIZE FILE [SIZE FILE ...]      the web page's: on black, with a
//                                           margin that a round mask keeps
//   icon desktop SIZE FILE [SIZE FILE ...]  the desktop's icon theme: on
//                                           transparent, any size
//   icon ico FILE SIZE [SIZE ...]           a Windows icon holding the
//                                           desktop's pictures as PNGs
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/sprite.h"
#include "platform/pc/palette.h"
#include "stb_image_write.h"

namespace {

// The web page's icons: nearest-neighbour, the sprite centred in a square
// of web_side sprite pixels, at least that many pixels across.
constexpr int web_side = 48;

std::vector<uint8_t> web_icon(int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 3, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int i = x * web_side / size - (web_side - spr_w) / 2;
      int j = y * web_side / size - (web_side - spr_h) / 2;
      if (i < 0 || i >= spr_w || j < 0 || j >= spr_h) continue;
      const rgb& c = vga_palette[spr[i * spr_h + j]];
      uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 3];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  return pixels;
}

// The desktop's icons: the creature's own pixels (the sprite's opaque
// bounding box) centred in a square with a margin of one sprite pixel, each
// icon pixel the average of the sprite area it covers, so that small icons
// keep the creature's shape and large ones stay sharp, with at most one
// blended pixel at an edge.
struct box {
  int x0 = spr_w, y0 = spr_h, x1 = -1, y1 = -1;  // inclusive
};

box opaque_box() {
  box b;
  for (int i = 0; i < spr_w; ++i)
    for (int j = 0; j < spr_h; ++j)
      if (spr[i * spr_h + j] != 0) {
        if (i < b.x0) b.x0 = i;
        if (i > b.x1) b.x1 = i;
        if (j < b.y0) b.y0 = j;
        if (j > b.y1) b.y1 = j;
      }
  return b;
}

// How much of the sprite pixel [i, i + 1) the icon pixel [k, k + 1) covers,
// in sprite pixels, when an icon pixel is unit sprite pixels wide and the
// icon starts at sprite coordinate origin.
double cover(int k, double unit, double origin, int i) {
  double lo = origin + k * unit;
  double hi = lo + unit;
  double a = lo > i ? lo : i;
  double b = hi < i + 1 ? hi : i + 1;
  return b > a ? b - a : 0;
}

std::vector<uint8_t> desktop_icon(int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
  box b = opaque_box();
  if (b.x1 < 0) return pixels;
  int w = b.x1 - b.x0 + 1, h = b.y1 - b.y0 + 1;
  double side = (w > h ? w : h) + 2;
  double unit = side / size;
  double ox = b.x0 - (side - w) / 2, oy = b.y0 - (side - h) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double sum[3] = {0, 0, 0};
      double opaque = 0;
      for (int i = b.x0; i <= b.x1; ++i) {
        double wx = cover(x, unit, ox, i);
        if (wx == 0) continue;
        for (int j = b.y0; j <= b.y1; ++j) {
          double wt = wx * cover(y, unit, oy, j);
          uint8_t index = spr[i * spr_h + j];
          if (wt == 0 || index == 0) continue;
          const rgb& c = vga_palette[index];
          sum[0] += wt * c.r;
          sum[1] += wt * c.g;
          sum[2] += wt * c.b;
          opaque += wt;
        }
      }
      if (opaque == 0) continue;
      uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(sum[k] / opaque + 0.5);
      p[3] = static_cast<uint8_t>(255 * opaque / (unit * unit) + 0.5);
    }
  return pixels;
}

int usage() {
  std::fprintf(stderr,
               "usage: icon web|desktop SIZE FILE [SIZE FILE ...]\n"
               "       icon ico FILE SIZE [SIZE ...]\n");
  return 2;
}

void put_le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void append_png(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// The ICO format: a header, one directory entry a picture (a side of 256
// is written as 0), then the pictures, here PNG files as Windows Vista and
// later read them.
int write_ico(const char* file, char** sizes, int count) {
  constexpr int header = 6, entry = 16, largest = 256;
  std::vector<std::vector<uint8_t>> pngs;
  std::vector<int> sides;
  for (int k = 0; k < count; ++k) {
    int size = std::atoi(sizes[k]);
    if (size < 1 || size > largest) return usage();
    std::vector<uint8_t> pixels = desktop_icon(size), png;
    if (stbi_write_png_to_func(append_png, &png, size, size, 4, pixels.data(), size * 4) == 0)
      return usage();
    pngs.push_back(png);
    sides.push_back(size);
  }
  std::vector<uint8_t> out;
  put_le(out, 0, 2);
  put_le(out, 1, 2);  // an icon
  put_le(out, static_cast<uint32_t>(count), 2);
  size_t at = header + entry * static_cast<size_t>(count);
  for (size_t k = 0; k < pngs.size(); ++k) {
    put_le(out, static_cast<uint32_t>(sides[k] % largest), 1);
    put_le(out, static_cast<uint32_t>(sides[k] % largest), 1);
    put_le(out, 0, 2);   // no palette, reserved
    put_le(out, 1, 2);   // planes
    put_le(out, 32, 2);  // bits a pixel
    put_le(out, static_cast<uint32_t>(pngs[k].size()), 4);
    put_le(out, static_cast<uint32_t>(at), 4);
    at += pngs[k].size();
  }
  for (const auto& png : pngs) out.insert(out.end(), png.begin(), png.end());
  std::FILE* f = std::fopen(file, "wb");
  bool ok = f != nullptr && std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (f != nullptr && std::fclose(f) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "icon: cannot write %s\n", file);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "ico") == 0) {
    spr_clr();
    spr_dat4();
    return write_ico(argv[2], argv + 3, argc - 3);
  }
  if (argc < 4 || argc % 2 != 0) return usage();
  bool web = std::strcmp(argv[1], "web") == 0;
  if (!web && std::strcmp(argv[1], "desktop") != 0) return usage();
  spr_clr();
  spr_dat4();
  for (int a = 2; a + 1 < argc; a += 2) {
    int size = std::atoi(argv[a]);
    if (size < (web ? web_side : 1) || size > 4096) return usage();
    int channels = web ? 3 : 4;
    std::vector<uint8_t> pixels = web ? web_icon(size) : desktop_icon(size);
    if (stbi_write_png(argv[a + 1], size, size, channels, pixels.data(), size * channels) == 0) {
      std::fprintf(stderr, "icon: cannot write %s\n", argv[a + 1]);
      return 1;
    }
  }
  return 0;
}
