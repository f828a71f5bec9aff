/*
 * Opens the game's window and puts its 320 x 200 palette frames on it, either through an
 * accelerated SDL renderer or by scaling on the processor into the window's surface. choose picks
 * the path and may start the OpenGL probe, open collects the answer and falls back to the surface
 * if the renderer fails. After that draw prepares a frame and flip shows it. drawn_ keeps the last
 * frame so that unchanged pixels cost little, and full_ overrides that when everything must be
 * redrawn.
 */
#include "hosts/desktop/sdl_video.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hosts/desktop/sdl_gpu.h"
#include "hosts/desktop/sdl_probe.h"
#include "hosts/desktop/window_system.h"
#include "platform/pc/palette.h"
#include "platform/pc/video.h"

namespace {

// The window's size at scale 1: the picture at 4:3.
constexpr int window_w = 320, window_h = 240;
// Upper limit for a scale asked for as well as for one suited to the screen.
constexpr int largest_scale = 16;
// The window's size where nothing else is known or asked: 960 x 720.
constexpr int classic_scale = 3;
// The share of the screen's usable width and height, in per cent, that a
// window sized for the screen takes at most: room for a task bar, a
// title bar and a glance at the desktop around it.
constexpr int comfortable_share = 85;
constexpr char title[] = "Gulpniks Tribute";
constexpr char paused_title[] = "Gulpniks Tribute (paused)";
constexpr char waiting_title[] = "Gulpniks Tribute (saving: waiting for other games)";
// 32 bits a pixel, as vga_xrgb's entries are written into the texture unconverted.
constexpr Uint32 texture_format = SDL_PIXELFORMAT_RGB888;

// The smallest rectangle around both, gaps included: {0, 0, 10, 10} and {20, 5, 10, 10} give {0,
// 0, 30, 15}. An empty one adds nothing, so changed_ can start out empty after each flip.
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  SDL_Rect r;
  SDL_UnionRect(&a, &b, &r);
  return r;
}

}  // namespace

// Sizes below 1 count as 1, so the divisions and the picture stay valid for a window without area.
frame_layout layout_for(scaling_mode mode, int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  frame_layout l{};
  if (mode == scaling_mode::integer) {
    // Whole multiples on each axis: 5 across to 6 down gives exactly 4:3;
    // where no such pair fits, square pixels.
    int kx_max = std::max(1, w / frame_w), ky_max = std::max(1, h / frame_h);
    // 1600 x 1200 allows 5 across and 6 down, so m is 1 and the picture fills it. 1920 x 1080
    // allows 6 and 5, so m is 0 and square pixels at 5 x 5 give 1600 x 1000.
    int m = std::min(kx_max / 5, ky_max / 6);
    int best_x = 5 * m, best_y = 6 * m;
    if (m == 0) best_x = best_y = std::min(kx_max, ky_max);
    l.kx = best_x;
    l.ky = best_y;
    l.dst.w = frame_w * best_x;
    l.dst.h = frame_h * best_y;
  } else {
    // The largest 4:3 rectangle that fits.
    if (static_cast<int64_t>(w) * 3 <= static_cast<int64_t>(h) * 4) {
      l.dst.w = w;
      l.dst.h = std::max(1, (w * 3 + 2) / 4);
    } else {
      l.dst.h = h;
      l.dst.w = std::max(1, (h * 4 + 1) / 3);
    }
    // Rounded up, so that the sharp mode's enlarged frame is at least as large as the picture and
    // the last step only shrinks. In 1920 x 1080 the picture is 1440 x 1080, which gives kx 5 and
    // ky 6, an enlarged frame of 1600 x 1200.
    l.kx = (l.dst.w + frame_w - 1) / frame_w;
    l.ky = (l.dst.h + frame_h - 1) / frame_h;
  }
  // Negative when a whole-multiple picture is larger than the window: 320 x 200 in a window of 200
  // x 100 starts at -60, -50, and draw_surface clips it.
  l.dst.x = (w - l.dst.w) / 2;
  l.dst.y = (h - l.dst.h) / 2;
  return l;
}

// Steps down until both sides fit: scale 3 in 900 x 700 becomes 2, as 960 is too wide. The result
// is at least 1, even where that does not fit either.
int fitting_scale(int scale, int w, int h) {
  while (scale > 1 && (scale * window_w > w || scale * window_h > h)) --scale;
  return std::max(scale, 1);
}

int suited_scale(int w, int h, int border_w, int border_h) {
  int room_w = w * comfortable_share / 100 - border_w;
  int room_h = h * comfortable_share / 100 - border_h;
  int scale = std::min(room_w / window_w, room_h / window_h);
  scale = std::clamp(scale, 1, largest_scale);
  // The classic size wins over the comfortable share where it fits. On 1280 x 800 without borders
  // the share leaves 1088 x 680, enough for scale 2 only, but 960 x 720 still fits, so the answer
  // is 3.
  return std::max(scale, fitting_scale(classic_scale, w - border_w, h - border_h));
}

namespace {

void say_scale_lowered(int wanted, int got, int w, int h) {
  std::fprintf(stderr,
               "gulpniks: a window of scale %d (%d x %d) does not fit the screen's usable %d x %d: "
               "scale %d (%d x %d) instead\n",
               wanted, wanted * window_w, wanted * window_h, w, h, got, got * window_w,
               got * window_h);
}

}  // namespace

// The scale for the usable area of the display the window opens on: the
// largest up to `wanted` whose window fits, or for `wanted` 0 the one that
// suits the screen; once the window exists, with its decorations where the
// window manager has told them. *area: the room measured.
int sdl_video::scale_for_display(int wanted, SDL_Point* area) const {
  int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_.get()) : 0;
  SDL_Rect usable;
  // Without a measurement the wish is taken as it is and *area stays untouched.
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0)
    return wanted > 0 ? wanted : classic_scale;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (window_ == nullptr ||
      SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
  *area = {usable.w - left - right, usable.h - top - bottom};
  if (wanted == 0) return suited_scale(usable.w, usable.h, left + right, top + bottom);
  return fitting_scale(wanted, area->x, area->y);
}

void sdl_video::choose(const plat_options& opts) {
  // Automatic starts out as software too; only a good answer in take_answer changes that.
  software_ = opts.renderer != renderer_mode::accelerated;
  gl_name_.clear();
  no_gpu_.clear();
  asking_ = false;
  if (opts.renderer != renderer_mode::automatic) return;
  // Where no GPU can exist OpenGL is a software rasteriser: not worth a
  // child loading it. GULPNIKS_GL_CHECK=1 asks all the same.
  gpu_signs signs = look_for_gpu();
  const char* force = std::getenv("GULPNIKS_GL_CHECK");
  no_gpu_ = why_no_gpu(signs);
  if (!no_gpu_.empty() && !(force != nullptr && std::strcmp(force, "1") == 0)) return;
  // The probe runs after all, so the reason against a GPU must not show up in the description.
  no_gpu_.clear();
  probe_ = start_opengl_probe(signs.x11);
  asking_ = true;
}

void sdl_video::take_answer() {
  if (!asking_) return;
  // Cleared first, so that close does not finish the same probe a second time.
  asking_ = false;
  gl_name_ = finish_opengl_probe(probe_);
  // No name means no OpenGL or no answer in time, and both lead to the processor's path.
  software_ = gl_name_.empty() || names_software_rasteriser(gl_name_);
}

bool sdl_video::open(const plat_options& opts) {
  scaling_ = opts.scaling;
  take_answer();

  // Hidden until a way of drawing has been found, since the window may have to be made twice.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int wanted = opts.scale > 0 ? std::min(opts.scale, largest_scale) : 0;
  SDL_Point area{};
  int scale = scale_for_display(wanted, &area);
  auto create = [&](Uint32 extra) {
    return window_handle(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          scale * window_w, scale * window_h, flags | extra));
  };
  // The OpenGL renderer wants an OpenGL window; giving it one at once spares
  // SDL making the window a second time.
  if (!software_) window_ = create(SDL_WINDOW_OPENGL);
  if (window_ == nullptr) {
    software_ = true;
    window_ = create(0);
  }
  if (window_ == nullptr) {
    error_ = SDL_GetError();
    return false;
  }
  if (!software_ && !make_renderer()) {
    // Read before close, whose SDL calls could replace the message.
    std::string why = SDL_GetError();
    close();
    window_ = create(0);
    software_ = true;
    if (window_ == nullptr) {
      error_ = why;
      return false;
    }
  }
  if (software_) {
    // The window's own pixels, drawn by the processor: no OpenGL between.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Asked for now so that a failure is reported by open and not met at the first draw.
    if (SDL_GetWindowSurface(window_.get()) == nullptr) {
      error_ = SDL_GetError();
      close();
      return false;
    }
    description_ = "window surface, drawn by the processor";
  } else {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    description_ = std::string(info.name != nullptr ? info.name : "?") + " renderer";
  }
  if (!gl_name_.empty()) description_ += " (OpenGL reports \"" + gl_name_ + "\")";
  if (!no_gpu_.empty()) description_ += " (" + no_gpu_ + ")";
  full_ = true;
  SDL_ShowWindow(window_.get());
  // The borders may be known only once the window is shown, so the room is measured again. Scale 4
  // is 1280 x 960 and fits a usable 1280 x 1000, but a title bar of 50 leaves 950 and brings it
  // down to 3.
  int framed = scale_for_display(wanted, &area);
  if (framed != scale) {
    int display = SDL_GetWindowDisplayIndex(window_.get());
    SDL_SetWindowSize(window_.get(), framed * window_w, framed * window_h);
    SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    scale = framed;
  }
  if (wanted > 0 && scale != wanted) say_scale_lowered(wanted, scale, area.x, area.y);
  return true;
}

bool sdl_video::make_renderer() {
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
  if (renderer_ == nullptr) return false;
  if (!make_textures()) return false;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_.get(), &info);
  if ((info.flags & SDL_RENDERER_TARGETTEXTURE) == 0 && scaling_ == scaling_mode::sharp)
    scaling_ = scaling_mode::nearest;  // no render targets: no intermediate step
  return true;
}

bool sdl_video::make_textures() {
  source_.reset(SDL_CreateTexture(renderer_.get(), texture_format, SDL_TEXTUREACCESS_STREAMING,
                                  frame_w, frame_h));
  if (source_ == nullptr) return false;
  SDL_SetTextureBlendMode(source_.get(), SDL_BLENDMODE_NONE);
  // Keeps frame pixels hard-edged, both when copied straight to the window and when enlarge copies
  // them to the middle texture.
  SDL_SetTextureScaleMode(source_.get(), SDL_ScaleModeNearest);
  return true;
}

// The middle texture is not remade here: with its size set to 0, enlarge creates it when next
// needed. full_ makes the next draw upload the frame even if it has not changed. On the surface
// path there is no renderer and nothing to do.
void sdl_video::reset_textures() {
  if (renderer_ == nullptr) return;
  middle_.reset();
  source_.reset();
  middle_w_ = middle_h_ = 0;
  make_textures();
  full_ = true;
}

void sdl_video::close() {
  // A probe that was started but never asked is still finished here, which can take as long as its
  // time limit.
  if (asking_) {
    asking_ = false;
    finish_opengl_probe(probe_);
  }
  // The textures before their renderer, the renderer before its window.
  middle_.reset();
  source_.reset();
  renderer_.reset();
  shadow_.reset();
  window_.reset();
  middle_w_ = middle_h_ = 0;
  surface_w_ = surface_h_ = 0;
  to_show_ = false;
}

void sdl_video::draw(const uint8_t* frame) {
  if (window_ == nullptr) return;
  if (software_)
    draw_surface(frame);
  else
    draw_accelerated(frame);
  // Must follow the drawing, as both paths compare the new frame with this copy to find what
  // changed.
  std::memcpy(drawn_.data(), frame, drawn_.size());
}

void sdl_video::flip() {
  // draw sets to_show_ only when it produced something new, so a still picture costs no
  // presenting.
  if (!to_show_ || window_ == nullptr) return;
  to_show_ = false;
  if (software_) {
    SDL_UpdateWindowSurfaceRects(window_.get(), &changed_, 1);
    show_drawing_now();
    changed_ = {};
  } else {
    SDL_RenderPresent(renderer_.get());
  }
}

void sdl_video::draw_accelerated(const uint8_t* frame) {
  if (source_ == nullptr) return;
  if (!full_ && std::memcmp(frame, drawn_.data(), drawn_.size()) == 0) return;
  full_ = false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(source_.get(), nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < frame_h; ++y) {
      // The texture's pitch is in bytes and may be wider than the 320 pixels, so each row is
      // located through it.
      Uint32* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + y * pitch);
      const uint8_t* in = frame + y * frame_w;
      for (int x = 0; x < frame_w; ++x) row[x] = vga_xrgb[in[x]];
    }
    SDL_UnlockTexture(source_.get());
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  frame_layout l = layout_for(scaling_, w, h);
  // At an exact multiple, such as 1600 x 1200, nearest pixels alone are already even, and the
  // middle texture is skipped. If enlarge fails, the source is shown directly too.
  bool exact = l.dst.w == frame_w * l.kx && l.dst.h == frame_h * l.ky;
  SDL_Texture* shown = source_.get();
  if (scaling_ == scaling_mode::sharp && !exact && enlarge(l.kx, l.ky)) shown = middle_.get();
  // enlarge leaves the middle texture as the target; without this the picture would be drawn there
  // instead of in the window.
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderCopy(renderer_.get(), shown, nullptr, &l.dst);
  to_show_ = true;
}

// Sharp scaling: the frame enlarged by whole multiples with nearest pixels
// into the middle texture, which the final copy takes one smooth step down
// to the 4:3 rectangle. Even pixels, soft only at their edges.
bool sdl_video::enlarge(int kx, int ky) {
  int mw = frame_w * kx, mh = frame_h * ky;
  if (middle_ == nullptr || mw != middle_w_ || mh != middle_h_) {
    middle_.reset();
    middle_.reset(
        SDL_CreateTexture(renderer_.get(), texture_format, SDL_TEXTUREACCESS_TARGET, mw, mh));
    middle_w_ = middle_h_ = 0;
    if (middle_ == nullptr) return false;
    middle_w_ = mw;
    middle_h_ = mh;
    SDL_SetTextureBlendMode(middle_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(middle_.get(), SDL_ScaleModeLinear);
  }
  if (SDL_SetRenderTarget(renderer_.get(), middle_.get()) != 0) return false;
  SDL_RenderCopy(renderer_.get(), source_.get(), nullptr, nullptr);
  return true;
}

void sdl_video::draw_surface(const uint8_t* frame) {
  // Fetched for each draw because SDL replaces the surface when the window changes size.
  SDL_Surface* win = SDL_GetWindowSurface(window_.get());
  if (win == nullptr) return;
  if (win->w != surface_w_ || win->h != surface_h_ || win->format->format != surface_format_) {
    surface_w_ = win->w;
    surface_h_ = win->h;
    surface_format_ = win->format->format;
    layout_ = layout_for(scaling_, win->w, win->h);
    scaler_.setup(scaling_, layout_.dst.w, layout_.dst.h, layout_.kx, layout_.ky);
    shadow_.reset();
    // The scaler writes 32-bit pixels only, so any other window format is drawn to a shadow
    // surface and converted by the blit below. The colours are mapped for whichever surface is
    // drawn on.
    if (win->format->BytesPerPixel != 4)
      shadow_.reset(SDL_CreateRGBSurfaceWithFormat(0, win->w, win->h, 32, texture_format));
    SDL_Surface* target = shadow_ != nullptr ? shadow_.get() : win;
    for (int i = 0; i < 256; ++i)
      colours_[i] =
          SDL_MapRGB(target->format, vga_palette[i].r, vga_palette[i].g, vga_palette[i].b);
    full_ = true;
  }
  SDL_Surface* target = shadow_ != nullptr ? shadow_.get() : win;

  // The part of the picture to draw, in picture coordinates.
  SDL_Rect part{0, 0, layout_.dst.w, layout_.dst.h};
  if (!full_) {
    // The box around all changed pixels, ends included. It starts inside out, so x1 is still -1 if
    // no row differs.
    int x0 = frame_w, y0 = frame_h, x1 = -1, y1 = -1;
    for (int y = 0; y < frame_h; ++y) {
      const uint8_t* a = frame + y * frame_w;
      const uint8_t* b = drawn_.data() + y * frame_w;
      if (std::memcmp(a, b, frame_w) == 0) continue;
      // The row is known to differ somewhere, so both searches stop inside it.
      int l = 0, r = frame_w - 1;
      while (a[l] == b[l]) ++l;
      while (a[r] == b[r]) --r;
      x0 = std::min(x0, l);
      x1 = std::max(x1, r);
      y0 = std::min(y0, y);
      y1 = y;
    }
    if (x1 < 0) return;  // nothing changed
    // reach takes ends that are excluded, hence the + 1. At 5 x 6 a change of frame pixel (10, 20)
    // alone gives the picture part {50, 120, 5, 6}.
    part = scaler_.reach(x0, y0, x1 + 1, y1 + 1);
  }
  // Only what lies inside the window (a whole-multiple picture can be larger).
  SDL_Rect visible{-layout_.dst.x, -layout_.dst.y, win->w, win->h};
  SDL_Rect todo;
  if (!SDL_IntersectRect(&part, &visible, &todo)) todo = {};

  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  // Paints the bars around the picture; partial draws leave them alone.
  if (full_) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  if (todo.w > 0 && todo.h > 0) {
    scaler_.scale(frame, colours_.data(), todo, static_cast<uint32_t*>(target->pixels),
                  target->pitch / 4, layout_.dst.x, layout_.dst.y);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);

  SDL_Rect area = full_ ? SDL_Rect{0, 0, win->w, win->h}
                        : SDL_Rect{todo.x + layout_.dst.x, todo.y + layout_.dst.y, todo.w, todo.h};
  if (shadow_ != nullptr) {
    // A copy, because SDL_BlitSurface writes the clipped rectangle back and area is still needed.
    SDL_Rect r = area;
    SDL_BlitSurface(shadow_.get(), &r, win, &r);
  }
  full_ = false;
  if (area.w > 0 && area.h > 0) {
    // Joined with what earlier draws left, as there can be several before a flip.
    changed_ = unite(changed_, area);
    to_show_ = true;
  }
}

bool sdl_video::fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test holds for the desktop mode used
  // here.
  return window_ != nullptr && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void sdl_video::show_paused(bool paused) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_.get(), paused ? paused_title : title);
}

// Shares the title with show_paused: the last call wins, and false restores the plain title
// whatever the other had set.
void sdl_video::show_waiting(bool waiting) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_.get(), waiting ? waiting_title : title);
}

void sdl_video::toggle_fullscreen() {
  if (window_ == nullptr) return;
  bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  full_ = true;
}
