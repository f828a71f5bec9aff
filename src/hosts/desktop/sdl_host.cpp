// The desktop host: a window through SDL2, paced to a fixed 70 Hz schedule,
// with the keyboard and game controllers as raw scan codes or as typed characters.
#include "hosts/desktop/sdl_host.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "hosts/desktop/frame_pacer.h"
#include "hosts/desktop/screenshot.h"
#include "hosts/desktop/sdl_clock.h"
#include "hosts/desktop/sdl_cursor.h"
#include "hosts/desktop/sdl_focus.h"
#include "hosts/desktop/sdl_input.h"
#include "hosts/desktop/sdl_pad.h"
#include "hosts/desktop/sdl_video.h"
#include "hosts/desktop/window_system.h"
#include "hosts/desktop/x11_lost.h"
#include "hosts/input_rules/tap_hold.h"
#include "platform/pc/video.h"

namespace {

using clock_type = std::chrono::steady_clock;

// wait_event returns after this long even when no key came.
constexpr auto event_wait = std::chrono::milliseconds(50);

bool game_takes_codes() { return plat_get_key_sink() != nullptr; }

void say_no_display(const std::string& why) {
  std::fprintf(stderr, "gulpniks: cannot open the display (%s): %s\n", display_named().c_str(),
               why.c_str());
}

bool invisible_driver() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return false;
  const char* d = SDL_GetCurrentVideoDriver();
  return d != nullptr && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0);
}

class sdl_host final : public host {
 public:
  explicit sdl_host(const plat_options& opts) : opts_(opts), last_frame_(frame_size, 0) {
    keys_.to_game = opts.replay.empty();
    keys_.taps = &taps_;
    pads_.taps = &taps_;
  }
  ~sdl_host() override { close_display(); }

  bool open_display() override {
    if (sdl_up_) return true;
    if (const char* why = no_window_system()) {
      std::fprintf(stderr, "gulpniks: cannot open the display: %s\n", why);
      return false;
    }
    pick_window_system();
    video_.choose(opts_);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM are the program's
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      say_no_display(SDL_GetError());
      video_.close();  // ends a question to OpenGL still running
      return false;
    }
    sdl_up_ = true;
    if (invisible_driver()) {
      say_no_display(std::string("SDL found only its \"") + SDL_GetCurrentVideoDriver() +
                     "\" driver");
      video_.close();
      SDL_Quit();
      sdl_up_ = false;
      return false;
    }
    if (!video_.open(opts_)) {
      say_no_display(video_.error());
      SDL_Quit();
      sdl_up_ = false;
      return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) watch_x_connection();
    cursor_.moved(clock_type::now());
    keys_.sync_text_input();
    if (keys_.to_game) pads_.open();  // a replay takes no input from controllers either
    return true;
  }

  void close_display() override {
    if (!sdl_up_) return;
    pads_.close();
    release_taps();
    video_.close();
    SDL_Quit();
    sdl_up_ = false;
    if (opts_.stats) {
      std::fprintf(stderr, "gulpniks: %s\n%s", video_.description().c_str(),
                   pacer_.report().c_str());
    }
  }

  void present(frame_view frame) override {
    std::copy(frame.begin(), frame.end(), last_frame_.begin());
    have_frame_ = true;
    // Quick taps' releases, held back while the last frame was shown, belong
    // to this one. The game has acted on all it was given before it called
    // present; what comes from here on it has not seen yet, and a release
    // then waits for the next frame (or key wait), also through a pause.
    release_taps();
    taps_.looked();
    if (!sdl_up_) return;
    // The first frame goes out at once, as slot 0 of the schedule: there is
    // no frame before it to keep its time for.
    bool first = !pacing_started_;
    if (first) {
      pacer_.start(clock_type::now());
      pacing_started_ = true;
    }
    clock_type::time_point slot = first ? clock_type::now() : pacer_.next_slot(clock_type::now());
    if (repaint_) video_.invalidate();  // the window lost its contents after the last frame
    video_.draw(last_frame_.data());
    repaint_ = false;
    // A resize while waiting is taken care of by drawing again at the slot.
    auto never = [] { return false; };
    pump_until(slot, never, false);
    if (repaint_) {
      video_.invalidate();
      video_.draw(last_frame_.data());
    }
    repaint_ = false;
    video_.flip();
    pacer_.shown(clock_type::now());
    // Keys that came while the frame went out belong to this frame.
    poll_events();
    if (opts_.focus_pause && focus_.away()) stand_still();
  }

  // A delay delivers no release held back: the screens that pause drop
  // what comes meanwhile (an information page turns at the key event after
  // its pause), so a tap's release there would be lost.
  void delay(int ms) override {
    pacer_.waited();
    auto until = clock_type::now() + std::chrono::milliseconds(ms > 0 ? ms : 0);
    auto never = [] { return false; };
    pump_until(until, never, true);
  }

  void wait_event() override {
    pacer_.waited();
    uint32_t before = delivered();
    // A release held back is a key event: it ends the wait at once.
    release_taps();
    auto key_came = [&] { return delivered() != before; };
    pump_until(clock_type::now() + event_wait, key_came, true);
    taps_.looked();
  }

  void wait_char() override {
    pacer_.waited();
    release_taps();
    auto typed = [] { return plat_has_char(); };
    while (!plat_has_char() && !plat_quit_requested())
      pump_until(clock_type::now() + event_wait, typed, true);
    taps_.looked();
  }

 private:
  uint32_t delivered() const { return keys_.delivered + pads_.delivered + released_; }
  void release_taps() { released_ += static_cast<uint32_t>(taps_.release_all()); }

  // Handles events as they come until the deadline, done() or a request to
  // close (see wait_until).
  template <class Done>
  void pump_until(clock_type::time_point deadline, Done done, bool may_repaint) {
    auto poll = [&] {
      poll_events();
      if (may_repaint && repaint_) {
        repaint_ = false;
        video_.invalidate();
        if (have_frame_) {
          video_.draw(last_frame_.data());
          video_.flip();
        }
      }
    };
    // A held pad direction's next repeat wakes the wait as well.
    wait_until(
        sdl_clock{}, deadline, sdl_up_, poll, [&](const SDL_Event& e) { handle(e); },
        [&] { return done() || plat_quit_requested(); }, [&] { return pads_.next_repeat(); });
  }

  void poll_events() {
    SDL_Event e;
    while (sdl_up_ && SDL_PollEvent(&e)) handle(e);
    pads_.tick(clock_type::now());
    keys_.sync_text_input();
    cursor_.update(clock_type::now(), video_.fullscreen());
  }

  // While the window is minimised, hidden or without the focus the game
  // stands still on the frame just shown: events are still handled (a
  // close or a signal ends the wait, an expose repaints), and the schedule
  // starts afresh afterwards.
  void stand_still() {
    video_.show_paused(true);
    auto back = [&] { return !focus_.away(); };
    while (sdl_up_ && focus_.away() && !plat_quit_requested())
      pump_until(clock_type::now() + event_wait, back, true);
    video_.show_paused(false);
    pacer_.resume(clock_type::now());
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        plat_request_quit();
        break;
      case SDL_MOUSEMOTION:
        cursor_.moved(clock_type::now());
        break;
      case SDL_WINDOWEVENT:
        focus_.handle(e.window);
        pads_.set_away(focus_.away());
        // Away, every key is let go at once, quick taps too.
        if (focus_.away()) release_taps();
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            plat_request_quit();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
            repaint_ = true;
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_DEVICE_RESET:
        video_.reset_textures();
        repaint_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
        repaint_ = true;
        break;
      default:
        if (pads_.handle(e, clock_type::now())) break;
        switch (keys_.handle(e)) {
          case key_action::toggle_fullscreen:
            video_.toggle_fullscreen();
            repaint_ = true;
            break;
          case key_action::screenshot:
            save_screenshot(last_frame_.data());
            break;
          case key_action::none:
            break;
        }
        break;
    }
  }

  plat_options opts_;
  // Before the keys and pads, which deliver through it until they close.
  tap_hold taps_{plat_key_event, game_takes_codes};
  uint32_t released_ = 0;  // releases held back and delivered since
  sdl_video video_;
  frame_pacer pacer_;
  sdl_keys keys_;
  sdl_focus focus_;
  sdl_cursor cursor_;
  sdl_pads pads_;
  std::vector<uint8_t> last_frame_;
  bool have_frame_ = false;
  bool repaint_ = false;
  bool sdl_up_ = false;
  bool pacing_started_ = false;
};

// One host owns the window: no copy of it closes the window twice.
static_assert(!std::is_copy_constructible_v<sdl_host> && !std::is_move_constructible_v<sdl_host>);

}  // namespace

std::unique_ptr<host> make_sdl_host(const plat_options& opts) {
  return std::make_unique<sdl_host>(opts);
}
