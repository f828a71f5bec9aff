// The desktop host: a window through SDL2, paced to a fixed 70 Hz schedule,
// with the keyboard and game controllers as raw scan codes or as typed characters.
#include "hosts/desktop/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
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
#include "platform/frame_margin.h"
#include "platform/pc/video.h"

namespace {

using clock_type = std::chrono::steady_clock;

// wait_event returns after this long even when no key came.
constexpr auto event_wait = std::chrono::milliseconds(50);
// A wait outside a frame this long is shown in the window's title.
constexpr auto show_wait_after = std::chrono::seconds(2);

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
    // The controllers open once the first frame is shown (or the first wait
    // begins): opening them takes a while on some systems, and a pad
    // plugged in before is announced to them then all the same. A replay
    // takes no input from controllers.
    pads_due_ = keys_.to_game;
    return true;
  }

  void close_display() override {
    pads_due_ = false;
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

  // The frame goes out at its slot; then control goes back to the game a
  // margin before the next slot (frame_margin), so that the next frame
  // holds the input that came until then.
  void present(frame_view frame) override {
    back_in_frame();
    bool changed = !have_frame_ || !std::equal(frame.begin(), frame.end(), last_frame_.begin());
    std::copy(frame.begin(), frame.end(), last_frame_.begin());
    have_frame_ = true;
    // Quick taps' releases, held back while the last frame was shown, belong
    // to this one. The game has acted on all it was given before it called
    // present; what comes from here on it has not seen yet, and a release
    // then waits for the next frame (or key wait), also through a pause.
    release_taps();
    taps_.looked();
    if (!sdl_up_) return;
    bool follows = handed_back_;
    handed_back_ = false;
    if (repaint_) video_.invalidate();  // the window lost its contents after the last frame
    changed = changed || repaint_;
    video_.draw(last_frame_.data());
    repaint_ = false;
    auto ready = clock_type::now();
    // The first frame goes out at once, as slot 0 of the schedule: there
    // is no frame before it to keep its time for. One that follows the last
    // directly goes out at its due slot, or at once when it is late.
    clock_type::time_point slot = ready;
    if (!pacing_started_) {
      pacer_.start(ready);
      pacing_started_ = true;
    } else if (follows) {
      slot = pacer_.due_slot(ready);
      margin_.measured(ready - handed_back_at_, changed, slot < ready);
    } else {
      slot = pacer_.next_slot(ready);
    }
    // A frame that follows the last directly is ready a margin before its
    // slot: the events that come meanwhile are the next frame's, handled
    // once it is shown. Otherwise events are handled while waiting, and a
    // resize then is taken care of by drawing again at the slot.
    if (follows) {
      sdl_clock::system_sleep_until(slot);
    } else {
      auto never = [] { return false; };
      pump_until(slot, never, false);
      if (repaint_) {
        video_.invalidate();
        video_.draw(last_frame_.data());
      }
      repaint_ = false;
    }
    video_.flip();
    shown_at_ = clock_type::now();
    pacer_.shown(shown_at_);
    open_pads();
    if (opts_.focus_pause && focus_.away()) stand_still();
    if (!pacer_.running() || plat_quit_requested()) {
      // Keys that came while the frame went out belong to this frame.
      poll_events();
      return;
    }
    wait_frame(
        sdl_clock{}, pacer_.due() - margin_.margin(), [&] { poll_events(); },
        [] { return plat_quit_requested(); }, [&] { return pads_.next_repeat(); });
    handed_back_ = true;
    handed_back_at_ = clock_type::now();
  }

  // Right after a frame, the delay counts from when the frame was shown:
  // the wait before handing control back was part of it.
  void delay(int ms) override {
    back_in_frame();
    pacer_.waited();
    open_pads();
    auto from = handed_back_ ? shown_at_ : clock_type::now();
    handed_back_ = false;
    auto until = from + std::chrono::milliseconds(ms > 0 ? ms : 0);
    auto never = [] { return false; };
    pump_until(until, never, true);
  }

  void wait_event() override {
    back_in_frame();
    pacer_.waited();
    handed_back_ = false;
    open_pads();
    uint32_t before = delivered();
    // A release held back is a key event: it ends the wait at once.
    release_taps();
    auto key_came = [&] { return delivered() != before; };
    pump_until(clock_type::now() + event_wait, key_came, true);
    taps_.looked();
  }

  void wait_char() override {
    back_in_frame();
    pacer_.waited();
    handed_back_ = false;
    open_pads();
    release_taps();
    auto typed = [] { return plat_has_char(); };
    while (!plat_has_char() && !plat_quit_requested())
      pump_until(clock_type::now() + event_wait, typed, true);
    taps_.looked();
  }

  // The events stay queued for the game's next call, keys and all; only a
  // close among them is noted now.
  void look_for_close() override {
    if (!sdl_up_) return;
    auto now = clock_type::now();
    if (!outside_since_) outside_since_ = now;
    if (!wait_shown_ && now - *outside_since_ >= show_wait_after) {
      wait_shown_ = true;
      video_.show_waiting(true);
    }
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_QUIT)) {
      plat_request_quit();
      return;
    }
    std::array<SDL_Event, 64> seen{};
    int n = SDL_PeepEvents(seen.data(), static_cast<int>(seen.size()), SDL_PEEKEVENT,
                           SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i)
      if (seen[static_cast<size_t>(i)].window.event == SDL_WINDOWEVENT_CLOSE) plat_request_quit();
  }

 private:
  // The game calls again: a wait outside its frames has ended.
  void back_in_frame() {
    outside_since_.reset();
    if (wait_shown_) video_.show_waiting(false);
    wait_shown_ = false;
  }

  void open_pads() {
    if (!pads_due_) return;
    pads_due_ = false;
    pads_.open();
  }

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
  frame_margin margin_;
  bool handed_back_ = false;  // the last call was a present that handed back a margin early
  // Since when the program has waited outside a frame (look_for_close), and
  // whether the window's title says so.
  std::optional<clock_type::time_point> outside_since_;
  bool wait_shown_ = false;
  clock_type::time_point handed_back_at_{};
  clock_type::time_point shown_at_{};  // when the last frame went out
  sdl_keys keys_;
  sdl_focus focus_;
  sdl_cursor cursor_;
  sdl_pads pads_;
  std::vector<uint8_t> last_frame_;
  bool have_frame_ = false;
  bool repaint_ = false;
  bool sdl_up_ = false;
  bool pacing_started_ = false;
  bool pads_due_ = false;  // the controllers open at the first frame or wait
};

// One host owns the window: no copy of it closes the window twice.
static_assert(!std::is_copy_constructible_v<sdl_host> && !std::is_move_constructible_v<sdl_host>);

}  // namespace

std::unique_ptr<host> make_sdl_host(const plat_options& opts) {
  return std::make_unique<sdl_host>(opts);
}
