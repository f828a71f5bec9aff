// Test helper: checks what an X window shows against a 320 x 200 screenshot
// of the frame. The picture must fill the largest 4:3 rectangle centred in
// the window, with black bars around it, and at the centre of every frame
// pixel show that pixel's colour.
//   x_picture WINDOW_ID SHOT.png
// Prints what it found; exit status 0 when it matches, 1 when not, 2 when
// it cannot look.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

struct rgb {
  int r, g, b;
};

rgb colour_at(XImage* img, int x, int y) {
  unsigned long p = XGetPixel(img, x, y);
  return {static_cast<int>((p & img->red_mask) >> 16), static_cast<int>((p & img->green_mask) >> 8),
          static_cast<int>(p & img->blue_mask)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: x_picture WINDOW_ID SHOT.png\n");
    return 2;
  }
  constexpr int frame_w = 320, frame_h = 200;
  int sw = 0, sh = 0, channels = 0;
  unsigned char* shot = stbi_load(argv[2], &sw, &sh, &channels, 3);
  if (shot == nullptr || sw != frame_w || sh != frame_h) {
    std::fprintf(stderr, "x_picture: %s is not a 320 x 200 picture\n", argv[2]);
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) return 2;
  Window win = std::strtoul(argv[1], nullptr, 0);
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, win, &a)) return 2;
  XImage* img = XGetImage(dpy, win, 0, 0, static_cast<unsigned>(a.width),
                          static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (img == nullptr || img->red_mask != 0xff0000) {
    std::fprintf(stderr, "x_picture: cannot read the window as 24-bit colour\n");
    return 2;
  }
  int w = a.width, h = a.height;
  // The largest 4:3 rectangle, centred.
  int pw = w, ph = w * 3 / 4;
  if (ph > h) {
    ph = h;
    pw = h * 4 / 3;
  }
  int px = (w - pw) / 2, py = (h - ph) / 2;

  // Bars: black, allowing one pixel of rounding at the picture's edges.
  long lit_bar = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool near = x >= px - 1 && x <= px + pw && y >= py - 1 && y <= py + ph;
      if (near) continue;
      rgb c = colour_at(img, x, y);
      if (c.r != 0 || c.g != 0 || c.b != 0) ++lit_bar;
    }
  // The picture: every frame pixel at its centre. Sharp scaling softens the
  // edges between frame pixels where they are less than two window pixels
  // wide, so a centre may take some of a neighbour: it must then lie between
  // the colours around it. A misplaced, stretched or stale picture misses
  // both ways.
  auto at = [&](int fx, int fy) {
    fx = fx < 0 ? 0 : fx >= frame_w ? frame_w - 1 : fx;
    fy = fy < 0 ? 0 : fy >= frame_h ? frame_h - 1 : fy;
    const unsigned char* s = shot + 3 * (fy * frame_w + fx);
    return rgb{s[0], s[1], s[2]};
  };
  long wrong = 0, blended = 0;
  int first_x = -1, first_y = -1;
  for (int fy = 0; fy < frame_h; ++fy)
    for (int fx = 0; fx < frame_w; ++fx) {
      int x = px + static_cast<int>((fx + 0.5) * pw / frame_w);
      int y = py + static_cast<int>((fy + 0.5) * ph / frame_h);
      rgb c = colour_at(img, x, y);
      rgb s = at(fx, fy);
      if (std::abs(c.r - s.r) <= 2 && std::abs(c.g - s.g) <= 2 && std::abs(c.b - s.b) <= 2)
        continue;
      rgb lo = s, hi = s;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          rgb n = at(fx + dx, fy + dy);
          lo = {std::min(lo.r, n.r), std::min(lo.g, n.g), std::min(lo.b, n.b)};
          hi = {std::max(hi.r, n.r), std::max(hi.g, n.g), std::max(hi.b, n.b)};
        }
      bool between = c.r >= lo.r - 2 && c.r <= hi.r + 2 && c.g >= lo.g - 2 && c.g <= hi.g + 2 &&
                     c.b >= lo.b - 2 && c.b <= hi.b + 2;
      if (between) {
        ++blended;
      } else if (wrong++ == 0) {
        first_x = fx;
        first_y = fy;
      }
    }
  long blend_allowed = frame_w * frame_h / 10;
  std::printf(
      "window %dx%d, picture %dx%d at %d,%d: %ld lit bar pixels; of %d pixel centres %ld "
      "blended, %ld wrong",
      w, h, pw, ph, px, py, lit_bar, frame_w * frame_h, blended, wrong);
  if (wrong > 0) std::printf(" (first at frame pixel %d,%d)", first_x, first_y);
  std::printf("\n");
  return lit_bar == 0 && wrong == 0 && blended <= blend_allowed ? 0 : 1;
}
