// The page's test mode: the headless host on its virtual clock, with the
// script's state lines and shots also handed to the page.
#include <array>
#include <string>

#include "hosts/browser/browser_host.h"
#include "hosts/headless/headless_host.h"
#include "hosts/png/png_shot.h"
#include "os/browser/page.h"
#include "platform/pc/palette.h"
#include "platform/pc/video.h"

namespace {

// Real time between the moments given back to the page, in which it paints
// the latest frame and stays responsive.
constexpr double yield_every_ms = 30;

bool shot_to_page(const std::string& file, const uint8_t* frame) {
  std::vector<uint8_t> png = frame_png(frame);
  if (png.empty()) return false;
  page_shot(file.c_str(), png.data(), png.size());
  return true;
}

void state_to_page(const std::string& line) { page_state(line.c_str()); }

class page_headless_host : public host {
 public:
  explicit page_headless_host(std::unique_ptr<host> inner) : inner_(std::move(inner)) {}

  bool open_display() override { return inner_->open_display(); }
  void close_display() override { inner_->close_display(); }
  void present(frame_view frame) override {
    inner_->present(frame);
    double now = page_now();
    if (now - last_yield_ < yield_every_ms) return;
    frame_to_channels(frame.data(), true, rgba_.data());
    page_paint(rgba_.data(), static_cast<int>(rgba_.size()));
    page_yield();
    last_yield_ = page_now();
  }
  void delay(int ms) override { inner_->delay(ms); }
  void wait_event() override { inner_->wait_event(); }
  void wait_char() override { inner_->wait_char(); }
  int finish() override { return inner_->finish(); }

 private:
  std::unique_ptr<host> inner_;
  std::array<uint8_t, frame_size * 4> rgba_{};  // the canvas's pixels
  double last_yield_ = 0;
};

}  // namespace

std::unique_ptr<host> make_page_headless_host(const std::string& script, const std::string& name,
                                              std::optional<uint32_t>* seed) {
  headless_outputs out;
  out.shot = shot_to_page;
  out.state = state_to_page;
  std::unique_ptr<host> inner = make_headless_host(script, name, out, seed);
  if (!inner) return nullptr;
  return std::make_unique<page_headless_host>(std::move(inner));
}
