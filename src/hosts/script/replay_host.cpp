#include "hosts/script/replay_host.h"

#include <algorithm>
#include <cstdint>

#include "hosts/script/script.h"

namespace {

class replay_host : public host {
 public:
  replay_host(std::unique_ptr<host> script, std::unique_ptr<host> display, const int64_t* clock)
      : script_(std::move(script)), display_(std::move(display)), clock_(clock) {}

  bool open_display() override { return display_->open_display() && script_->open_display(); }
  void close_display() override {
    script_->close_display();
    display_->close_display();
  }
  // The frame goes out at its real slot, then the script's events of that
  // moment arrive, as a window's do.
  void present(frame_view frame) override {
    display_->present(frame);
    script_->present(frame);
  }
  void delay(int ms) override {
    display_->delay(ms);
    script_->delay(ms);
  }
  // The script's clock jumps to its next event; the window then waits as long.
  void wait_event() override {
    waited([this] { script_->wait_event(); });
  }
  void wait_char() override {
    waited([this] { script_->wait_char(); });
  }

  int finish() override {
    int status = script_->finish();
    int display_status = display_->finish();
    return status != 0 ? status : display_status;
  }

 private:
  template <class Wait>
  void waited(Wait wait) {
    int64_t before = *clock_;
    wait();
    int64_t ticks = *clock_ - before;
    int64_t ms = std::min<int64_t>((ticks + ticks_per_ms - 1) / ticks_per_ms, INT32_MAX);
    if (ms > 0) display_->delay(static_cast<int>(ms));
  }

  std::unique_ptr<host> script_;
  std::unique_ptr<host> display_;
  const int64_t* clock_;
};

}  // namespace

std::unique_ptr<host> make_replay_host(std::unique_ptr<host> script, std::unique_ptr<host> display,
                                       const int64_t* clock) {
  return std::make_unique<replay_host>(std::move(script), std::move(display), clock);
}
