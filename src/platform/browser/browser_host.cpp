// The page's host: frames painted into the canvas at the slots of a fixed
// 70 Hz schedule on the page's clock, whatever the display's refresh, and
// the page's key events routed as the desktop's are. Every wait returns to
// the browser (Asyncify) and wakes early for each input event, so that
// events are delivered as they happen. While the page is hidden, and after
// it until the player plays on, the game stands still.
#include "platform/browser/browser_host.h"

#include <cstring>
#include <vector>

#include "platform/browser/page.h"
#include "platform/browser/rgba.h"
#include "platform/frame_size.h"
#include "platform/host.h"

namespace {

constexpr double period_ms = 1000.0 / 70.0;
// wait_event returns after this long even when no key came.
constexpr double event_wait_ms = 50;
// While the game stands still the page wakes it for every event anyway.
constexpr double pause_wait_ms = 1000;

// The schedule: slot k at origin + k * period. The first frame goes out at
// once, as slot 0: there is no frame before it to keep its time for. A
// frame whose slot has passed (a stall, a hidden tab) takes the first slot
// still ahead, so that late frames are not shown in a burst.
class pacer {
 public:
  double next_slot(double now) {
    if (slot_ < 0) {
      origin_ = now;
      slot_ = 0;
      return now;
    }
    int64_t k = slot_ + 1;
    if (slot_time(k) <= now) {
      k = static_cast<int64_t>((now - origin_) / period_ms) + 1;
      while (slot_time(k) <= now) ++k;
    }
    slot_ = k;
    return slot_time(k);
  }
  // The next frame starts the schedule afresh.
  void restart() { slot_ = -1; }

 private:
  double slot_time(int64_t k) const { return origin_ + static_cast<double>(k) * period_ms; }
  double origin_ = 0;
  int64_t slot_ = -1;
};

// Holds the lock of the page's stored scores, which the other tabs of the
// page take for their stores too, while it lives.
class scores_lock {
 public:
  scores_lock() { page_lock_scores(); }
  ~scores_lock() { page_unlock_scores(); }
  scores_lock(const scores_lock&) = delete;
  scores_lock& operator=(const scores_lock&) = delete;
};

class browser_host : public host {
 public:
  bool open_display() override { return true; }
  void close_display() override {}

  void present(const uint8_t* frame) override {
    pump_until(pacer_.next_slot(page_now()), [] { return false; });
    // A frame like the one before needs no painting.
    if (!painted_ || std::memcmp(frame, last_.data(), last_.size()) != 0) {
      std::memcpy(last_.data(), frame, last_.size());
      frame_to_rgba(frame, &rgba_);
      page_paint(rgba_.data(), static_cast<int>(rgba_.size()));
      painted_ = true;
    }
    page_presented();
  }

  void delay(int ms) override {
    pump_until(page_now() + (ms > 0 ? ms : 0), [] { return false; });
  }

  void wait_event() override {
    uint32_t before = delivered_;
    pump_until(page_now() + event_wait_ms, [&] { return delivered_ != before; });
  }

  void wait_char() override {
    while (!plat_has_char() && !plat_quit_requested())
      pump_until(page_now() + event_wait_ms, [] { return plat_has_char(); });
  }

  // The scores live in the page's storage: read as a file is (a short one
  // as far as it goes), and saved over what is stored now, which another
  // tab of the same page may have changed since, under the lock the tabs
  // share.
  score_status load_scores(uint8_t* data, size_t cap, size_t* size) override {
    switch (page_load_scores(data, cap, size)) {
      case 0:
        return score_status::missing;
      case 1:
        return score_status::read;
      default:
        return score_status::unusable;
    }
  }

  bool save_scores(size_t cap, score_update update) override {
    scores_lock lock;
    std::vector<uint8_t> now(cap), out(cap);
    size_t size = 0;
    score_status status = load_scores(now.data(), cap, &size);
    if (status == score_status::unusable) return false;
    size_t n = update(status, now.data(), size, out.data());
    if (n == 0) return true;  // nothing to change
    return page_save_scores(out.data(), n) != 0;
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
      page_wait(deadline);
    }
  }

  // Waits while the page keeps the game paused; events are still delivered
  // (the releases of keys held when the page was hidden, a store). Returns
  // the milliseconds it stood still.
  double stand_still() {
    double from = page_now();
    while (page_paused() != 0 && !plat_quit_requested()) {
      page_wait(page_now() + pause_wait_ms);
      deliver();
    }
    pacer_.restart();
    return page_now() - from;
  }

  void deliver() {
    for (int e; (e = page_next_key()) >= 0;) {
      uint8_t make = static_cast<uint8_t>(e & 0xff);
      bool pressed = ((e >> 8) & 1) != 0;
      int ch = (e >> 9) - 2;
      if (plat_key_event(make, pressed, ch)) ++delivered_;
    }
    if (page_quit_asked()) plat_request_quit();
    if (page_state_asked() != 0) page_state(plat_state_json().c_str());
    store_if_asked();
    bool typing = plat_get_key_sink() == nullptr;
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

  pacer pacer_;
  bool store_asked_ = false;
  std::vector<uint8_t> last_ = std::vector<uint8_t>(frame_size, 0);
  rgba_frame rgba_{};
  bool painted_ = false;
  bool typing_ = false;
  uint32_t delivered_ = 0;
};

}  // namespace

std::unique_ptr<host> make_browser_host() { return std::make_unique<browser_host>(); }
