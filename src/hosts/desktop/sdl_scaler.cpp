#include "hosts/desktop/sdl_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/pc/video.h"

namespace {

// Mixes two 32-bit pixels channel by channel; w is the weight of q in 256ths.
inline uint32_t mix(uint32_t p, uint32_t q, uint32_t w) {
  uint32_t v = 256 - w;
  uint32_t lo = (((p & 0x00FF00FFu) * v + (q & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  uint32_t hi = (((p >> 8) & 0x00FF00FFu) * v + ((q >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return lo | hi;
}

}  // namespace

// n frame pixels onto m output pixels. Nearest: each output pixel takes the
// frame pixel under its centre. Integer: m is n * k. Sharp: the frame is
// first enlarged k times with nearest pixels, then sampled linearly at each
// output pixel's centre; only where two enlarged pixels of different frame
// pixels meet does a mix remain.
std::vector<sdl_scaler::tap> sdl_scaler::axis(scaling_mode mode, int n, int m, int k) {
  std::vector<tap> t(std::max(m, 0));
  for (int i = 0; i < m; ++i) {
    int a = 0, b = 0;
    uint32_t w = 0;
    if (mode == scaling_mode::sharp) {
      int up = n * k;
      double u = (i + 0.5) * up / m - 0.5;
      if (u < 0) u = 0;
      int j = static_cast<int>(u);
      double f = u - j;
      a = j / k;
      b = std::min(j + 1, up - 1) / k;
      w = static_cast<uint32_t>(std::lround(f * 256));
      if (w > 255) w = 255;
    } else {
      // The centre (i + 1/2) * n / m, in halves so that it stays exact.
      a = static_cast<int>((2 * static_cast<int64_t>(i) + 1) * n / (2 * static_cast<int64_t>(m)));
    }
    a = std::clamp(a, 0, n - 1);
    b = std::clamp(b, 0, n - 1);
    if (a == b || w == 0) {
      b = a;
      w = 0;
    }
    t[i] = {static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<uint16_t>(w)};
  }
  return t;
}

void sdl_scaler::setup(scaling_mode mode, int w, int h, int kx, int ky, int source_w,
                       int source_h) {
  source_w_ = source_w;
  cols_ = axis(mode, source_w, w, std::max(kx, 1));
  rows_ = axis(mode, source_h, h, std::max(ky, 1));
  line_[0].assign(cols_.size(), 0);
  line_[1].assign(cols_.size(), 0);
  line_row_[0] = line_row_[1] = -1;
}

SDL_Rect sdl_scaler::reach(int x0, int y0, int x1, int y1) const {
  auto span = [](const std::vector<tap>& t, int lo, int hi, int& first, int& last) {
    first = static_cast<int>(t.size());
    last = -1;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
      if (t[i].b >= lo && t[i].a < hi) {
        first = std::min(first, i);
        last = i;
      }
    }
  };
  int cx0, cx1, ry0, ry1;
  span(cols_, x0, x1, cx0, cx1);
  span(rows_, y0, y1, ry0, ry1);
  if (cx1 < cx0 || ry1 < ry0) return {0, 0, 0, 0};
  return {cx0, ry0, cx1 - cx0 + 1, ry1 - ry0 + 1};
}

const uint32_t* sdl_scaler::line(const uint8_t* frame, const uint32_t* colours, int row, int x0,
                                 int x1) {
  for (int s = 0; s < 2; ++s) {
    if (line_row_[s] == row) {
      next_line_ = s ^ 1;  // keep the latest one
      return line_[s].data();
    }
  }
  int s = next_line_;
  next_line_ ^= 1;
  line_row_[s] = row;
  uint32_t* out = line_[s].data();
  const uint8_t* in = frame + row * source_w_;
  for (int x = x0; x < x1; ++x) {
    const tap& t = cols_[x];
    uint32_t p = colours[in[t.a]];
    out[x] = t.w == 0 ? p : mix(p, colours[in[t.b]], t.w);
  }
  return out;
}

void sdl_scaler::scale(const uint8_t* frame, const uint32_t* colours, const SDL_Rect& part,
                       uint32_t* out, int pitch, int ox, int oy) {
  int x0 = std::max(part.x, 0), x1 = std::min(part.x + part.w, width());
  int y0 = std::max(part.y, 0), y1 = std::min(part.y + part.h, height());
  if (x0 >= x1 || y0 >= y1) return;
  line_row_[0] = line_row_[1] = -1;  // lines hold only this part's columns
  for (int y = y0; y < y1; ++y) {
    const tap& t = rows_[y];
    uint32_t* row = out + static_cast<ptrdiff_t>(y + oy) * pitch;
    const uint32_t* top = line(frame, colours, t.a, x0, x1);
    if (t.w == 0) {
      std::memcpy(row + ox + x0, top + x0, (x1 - x0) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* bottom = line(frame, colours, t.b, x0, x1);
    for (int x = x0; x < x1; ++x) row[ox + x] = mix(top[x], bottom[x], t.w);
  }
}
