// The window and the drawing of the 320 x 200 frame into it, scaled and
// letterboxed. Two paths: SDL's accelerated renderer where the graphics
// hardware does the work, and otherwise the window's own surface, drawn by
// the processor, where only the part of the picture that changed is drawn
// and sent to the display.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/desktop/sdl_handles.h"
#include "hosts/desktop/sdl_probe.h"
#include "hosts/desktop/sdl_scaler.h"
#include "platform/options.h"
#include "platform/pc/video.h"

// The rectangle the picture occupies in an output of w x h pixels, and the
// whole multiples kx, ky of the enlargement before the last step (sharp).
struct frame_layout {
  SDL_Rect dst;
  int kx, ky;
};
frame_layout layout_for(scaling_mode mode, int w, int h);

// The largest window scale up to `scale` whose window of scale x 320 by
// scale x 240 fits an area of w x h pixels; 1 when none does.
int fitting_scale(int scale, int w, int h);

// The scale of a window opened without a scale asked for, on a display
// whose usable area is w x h pixels, for window borders of border_w x
// border_h pixels in all: the largest whose framed window takes at most 85 % of
// the area's width and height, and never less than 3 (960 x 720) where
// that fits the area at all.
int suited_scale(int w, int h, int border_w, int border_h);

// Owns the window and what draws into it; one of them exists per window, so
// it is neither copied nor moved.
struct sdl_video {
  sdl_video() = default;
  sdl_video(const sdl_video&) = delete;
  sdl_video& operator=(const sdl_video&) = delete;
  // SDL must still be up when the window goes: close() before SDL_Quit.
  ~sdl_video() { close(); }

  // Picks the path for opts.renderer; for auto, where a GPU may exist,
  // starts asking OpenGL who renders (open takes the answer). Before SDL is
  // initialised.
  void choose(const plat_options& opts);
  // Creates the window (hidden until it can be drawn) and what draws into
  // it. SDL's video must be initialised. False with error() set on failure.
  bool open(const plat_options& opts);
  void close();

  // Draws the frame (frame_size palette indices) into the back buffer: what
  // changed since the last draw, or everything after invalidate().
  void draw(const uint8_t* frame);
  // Shows what draw changed.
  void flip();
  // The window lost its contents or its size changed: draw it all again.
  void invalidate() { full_ = true; }

  void toggle_fullscreen();
  bool fullscreen() const;
  // The window's title says whether the game stands still.
  void show_paused(bool paused);
  // The window's title says that a save waits for other games.
  void show_waiting(bool waiting);
  // The renderer lost its textures (a device reset): make them again.
  void reset_textures();

  const std::string& error() const { return error_; }
  // Which path draws, for --stats.
  const std::string& description() const { return description_; }

 private:
  int scale_for_display(int wanted, SDL_Point* area) const;
  void take_answer();
  bool make_renderer();
  bool make_textures();
  bool enlarge(int kx, int ky);
  void draw_accelerated(const uint8_t* frame);
  void draw_surface(const uint8_t* frame);

  // Declared before what draws into it, so that it goes last.
  window_handle window_;
  scaling_mode scaling_ = scaling_mode::sharp;
  bool software_ = true;
  std::vector<uint8_t> drawn_ = std::vector<uint8_t>(frame_size, 0);  // the frame last drawn
  bool full_ = true;
  bool to_show_ = false;  // draw changed something that flip has not shown yet

  // Accelerated path.
  renderer_handle renderer_;
  texture_handle source_;  // 320 x 200, the frame in colour
  texture_handle middle_;  // whole-multiple enlargement for sharp scaling
  int middle_w_ = 0, middle_h_ = 0;

  // Window surface path.
  sdl_scaler scaler_;
  frame_layout layout_{};
  int surface_w_ = 0, surface_h_ = 0;
  Uint32 surface_format_ = 0;
  surface_handle shadow_;  // 32-bit stand-in when the window's pixels are not
  std::array<uint32_t, 256> colours_{};
  SDL_Rect changed_{};  // window area to send on the next flip

  opengl_probe probe_;
  bool asking_ = false;  // probe_ runs
  std::string no_gpu_;   // why OpenGL was not asked, when it was not
  std::string gl_name_;
  std::string error_;
  std::string description_;
};
