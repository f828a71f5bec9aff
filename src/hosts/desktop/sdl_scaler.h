// The processor's own scaling of the 320 x 200 frame into 32-bit pixels, for
// the window-surface path. Every output pixel is computed on its own from
// two tables, so any part of the picture can be redrawn alone and matches
// the whole exactly.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/options.h"
#include "platform/pc/video.h"

struct sdl_scaler {
  // The picture is w x h pixels, enlarged kx and ky times before the last
  // step when sharp (see layout_for), from a frame of source_w x source_h
  // (the game's; tests use smaller ones).
  void setup(scaling_mode mode, int w, int h, int kx, int ky, int source_w = frame_w,
             int source_h = frame_h);
  int width() const { return static_cast<int>(cols_.size()); }
  int height() const { return static_cast<int>(rows_.size()); }

  // The part of the picture that frame pixels [x0, x1) x [y0, y1) reach.
  SDL_Rect reach(int x0, int y0, int x1, int y1) const;
  // Draws that part of the picture (coordinates in the picture) to out:
  // picture pixel (x, y) goes to out[(y + oy) * pitch + x + ox] (pitch in
  // pixels); colours are the palette as pixels of out's format.
  void scale(const uint8_t* frame, const uint32_t* colours, const SDL_Rect& part, uint32_t* out,
             int pitch, int ox, int oy);

 private:
  // One output column or row: frame position a, next position b, and the
  // weight of b in 256ths (0: a alone).
  struct tap {
    int16_t a, b;
    uint16_t w;
  };
  static std::vector<tap> axis(scaling_mode mode, int n, int m, int k);
  const uint32_t* line(const uint8_t* frame, const uint32_t* colours, int row, int x0, int x1);

  int source_w_ = frame_w;
  std::vector<tap> cols_, rows_;
  // Two frame rows scaled across, the last ones asked for.
  std::vector<uint32_t> line_[2];
  int line_row_[2] = {-1, -1};
  int next_line_ = 0;
};
