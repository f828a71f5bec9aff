// The page's host: frames painted into the canvas at the slots of a fixed
// schedule on the page's clock, whatever the display's refresh, and the
// page's input made into key events by the desktop's rules (page_input).
// Every wait returns to the browser (Asyncify) and wakes early for each input
// event and each repeat of a held button, so that events are delivered as
// they happen. While the page is hidden, and after
// it until the player plays on, the game stands still.
#include "hosts/browser/browser_host.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "hosts/input_rules/page_input.h"
#include "os/browser/page.h"
#include "platform/frame_margin.h"
#include "platform/frame_schedule.h"
#include "platform/host.h"
#include "platform/pc/palette.h"
#include "platform/pc/video.h"
#include "platform/setup.h"

namespace {

// wait_event returns after this long even when no key came.
constexpr double event_wait_ms = 50;
// While the game stands still the page wakes it for every event anyway.
constexpr double pause_wait_ms = 1000;

bool game_takes_codes() { return plat_get_key_sink() != nullptr; }

// The page's clock counts milliseconds in a double; the schedule nanoseconds.
using page_ms = std::chrono::duration<double, std::milli>;

frame_schedule::time on_schedule(double t) {
  return std::chrono::duration_cast<frame_schedule::time>(page_ms(t));
}

// The step the page's clock moves in, when that is coarser than a
// millisecond (a browser that hides precise time); else 0.
frame_schedule::time clock_step() {
  double step_ms = page_clock_step();
  if (step_ms < 1) return frame_schedule::time(0);
  return on_schedule(step_ms);
}
double on_page(frame_schedule::time t) { return page_ms(t).count(); }

class browser_host : public host {
 public:
  bool open_display() override { return true; }
  void close_display() override {}

  // The frame is painted at its slot; then control goes back to the game a
  // margin before the next slot (frame_margin), so that the next frame
  // holds the input that came until then. The first frame (also the first
  // after standing still) goes out at once, as slot 0: there is no frame
  // before it to keep its time for. One that follows the last directly
  // goes out at its due slot, or at once when it is late.
  void present(frame_view frame) override {
    // As on the desktop: quick taps' releases held back while the last frame
    // was shown belong to this one, and what comes from here on the game
    // has not seen yet.
    input_.release_held();
    input_.looked();
    schedule_.catch_up_within(clock_step());
    bool follows = handed_back_;
    handed_back_ = false;
    // A frame like the one before needs no painting.
    bool changed = !painted_ || !std::equal(frame.begin(), frame.end(), last_.begin());
    if (changed) {
      std::copy(frame.begin(), frame.end(), last_.begin());
      frame_to_channels(frame.data(), true, rgba_.data());
    }
    double ready = page_now();
    double slot = ready;
    if (!schedule_.started()) {
      schedule_.start(on_schedule(ready));
      schedule_.due_slot(on_schedule(ready));
    } else if (follows) {
      slot = on_page(schedule_.due_slot(on_schedule(ready)));
      margin_.measured(on_schedule(ready - handed_back_at_), changed, slot < ready);
    } else {
      slot = on_page(schedule_.next_slot(on_schedule(ready)));
    }
    schedule_.taken();
    // A frame like the one before shows nothing new: it takes its slot
    // without waiting for it.
    if (changed || !follows) {
      pump_until(slot, [] { return false; });
      if (changed) {
        page_paint(rgba_.data(), static_cast<int>(rgba_.size()));
        painted_ = true;
      }
      shown_at_ = page_now();
    } else {
      shown_at_ = std::max(slot, ready);
    }
    bool text_changed = false;
    std::string text = plat_screen_text(&text_changed);
    if (text_changed) page_screen_text(text.c_str());
    if (schedule_.started() && !plat_quit_requested()) {
      pump_until(on_page(schedule_.due() - margin_.margin()), [] { return false; });
      // Standing still meanwhile starts the schedule afresh.
      handed_back_ = schedule_.started();
      handed_back_at_ = page_now();
    }
    page_presented(shown_at_);
  }

  // Right after a frame, the delay counts from when the frame was painted:
  // the wait before handing control back was part of it. A delay delivers
  // no release held back: the screens that pause drop what comes meanwhile,
  // so a tap's release there would be lost.
  void delay(int ms) override {
    double from = handed_back_ ? shown_at_ : page_now();
    handed_back_ = false;
    pump_until(from + (ms > 0 ? ms : 0), [] { return false; });
  }

  void wait_event() override {
    handed_back_ = false;
    uint32_t before = input_.delivered();
    // A release held back is a key event: it ends the wait at once.
    input_.release_held();
    pump_until(page_now() + event_wait_ms, [&] { return input_.delivered() != before; });
    input_.looked();
  }

  void wait_char() override {
    handed_back_ = false;
    input_.release_held();
    while (!plat_has_char() && !plat_quit_requested())
      pump_until(page_now() + event_wait_ms, [] { return plat_has_char(); });
    input_.looked();
  }

 private:
  // Delivers events as they come until the deadline, done() or a request to
  // close. Time spent standing still does not count towards the deadline.
  template <class Done>
  void pump_until(double deadline, Done done) {
    for (;;) {
      deliver();
      if (done() || plat_quit_requested()) return;
      if (page_paused() != 0) {
        deadline += stand_still();
        continue;
      }
      if (page_now() >= deadline) return;
      // A held button's next repeat wakes the wait as well.
      page_wait(std::min(deadline, page_input::ms_of(input_.next_repeat())));
    }
  }

  // Waits while the page keeps the game paused; events are still delivered
  // (the releases of keys held when the page was hidden, a store). Returns
  // the milliseconds it stood still.
  double stand_still() {
    double from = page_now();
    input_.set_away(true);
    while (page_paused() != 0 && !plat_quit_requested()) {
      page_wait(page_now() + pause_wait_ms);
      deliver();
    }
    input_.set_away(false);
    schedule_.stop();
    return page_now() - from;
  }

  void deliver() {
    std::array<double, 4> f{};
    for (int kind; (kind = page_next_event(f.data())) != page_event_none;) {
      auto now = page_input::at_ms(page_now());
      switch (kind) {
        case page_event_key:
          input_.key(static_cast<uint8_t>(f[0]), f[1] != 0, static_cast<int>(f[2]));
          break;
        case page_event_touch:
          input_.touch(static_cast<int>(f[0]), f[1] != 0, now);
          break;
        case page_event_pad:
          input_.pad(static_cast<int>(f[0]), static_cast<uint32_t>(f[1]), f[2], f[3], now);
          break;
        case page_event_pad_gone:
          input_.pad_gone(static_cast<int>(f[0]));
          break;
        default:
          break;
      }
    }
    input_.tick(page_input::at_ms(page_now()));
    if (page_quit_asked()) plat_request_quit();
    if (page_state_asked() != 0) page_state(plat_state_json().c_str());
    store_if_asked();
    bool typing = !game_takes_codes();
    if (typing != typing_) {
      typing_ = typing;
      page_set_typing(typing ? 1 : 0);
    }
  }

  // The page asks for the Hall of Fame to be stored now (it is being hidden,
  // or the scores are being downloaded). During a name entry the tables
  // hold the new entry's open place but not yet its name, so the store
  // waits until the entry has ended.
  void store_if_asked() {
    if (page_store_asked() != 0) store_asked_ = true;
    if (!store_asked_ || plat_get_key_sink() == nullptr) return;
    store_asked_ = false;
    plat_emergency_save();
  }

  frame_schedule schedule_;
  frame_margin margin_;
  bool handed_back_ = false;  // the last call was a present that handed back a margin early
  double handed_back_at_ = 0;
  double shown_at_ = 0;  // when the last frame was painted
  bool store_asked_ = false;
  std::array<uint8_t, frame_size> last_{};      // the frame last painted
  std::array<uint8_t, frame_size * 4> rgba_{};  // the canvas's pixels
  bool painted_ = false;
  bool typing_ = false;
  page_input input_{plat_key_event, game_takes_codes};
};

}  // namespace

std::unique_ptr<host> make_browser_host() { return std::make_unique<browser_host>(); }
