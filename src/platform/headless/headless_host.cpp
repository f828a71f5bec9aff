// The headless host: no window, a virtual clock and a script for input. Each
// present moves the clock to the next 70 Hz slot; delays and waits move it on
// instead of sleeping. Script steps happen at the first call into the host at
// or after their time.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/headless/script.h"
#include "platform/hosts.h"
#include "platform/pc/typematic.h"
#include "platform/pc/video.h"
#include "platform/png_shot.h"
#include "platform/whole_write.h"
#include "platform/wiring.h"

namespace {

// A held key repeats as a keyboard's does.
constexpr int64_t repeat_delay = key_repeat_delay_ms * ticks_per_ms;
constexpr int64_t repeat_every = key_repeat_every_ms * ticks_per_ms;
constexpr int64_t never = std::numeric_limits<int64_t>::max();

class headless_host : public host {
 public:
  headless_host(script_timeline tl, const headless_outputs& out) : tl_(std::move(tl)), out_(out) {
    for (size_t i = 0; i < tl_.steps.size(); ++i)
      if (tl_.steps[i].kind == step_kind::shot) shots_end_ = i + 1;
  }

  bool open_display() override { return true; }
  void close_display() override {}

  void present(frame_view frame) override {
    clock_ = (clock_ / ticks_per_frame + 1) * ticks_per_frame;
    // Only a shot looks at the frame once the game draws on, and the game
    // may draw before a delay or a wait that reaches it: so every frame is
    // kept while a shot is still to come, and none after the last one.
    if (next_ < shots_end_) std::copy(frame.begin(), frame.end(), frame_.begin());
    run_due();
  }

  void delay(int ms) override {
    if (ms > 0) clock_ += static_cast<int64_t>(ms) * ticks_per_ms;
    run_due();
  }

  void wait_event() override {
    if (run_due()) return;
    clock_ = std::max(clock_, next_due());
    run_due();
  }

  void wait_char() override {
    for (;;) {
      run_due();
      if (plat_has_char() || plat_quit_requested()) return;
      clock_ = std::max(clock_, next_due());
    }
  }

  // A run whose shots could not all be written fails, so that a test that
  // relies on the pictures cannot pass without them.
  // So does a state line that could not be written, and a recording cut
  // short, which is not the whole session.
  int finish() override {
    if (failed_shots_.empty()) return state_failed_ || tl_.cut_after != 0 ? 1 : 0;
    std::string names;
    for (const std::string& f : failed_shots_) names += (names.empty() ? "" : ", ") + f;
    std::fprintf(stderr, "gulpniks: screenshots not written: %s\n", names.c_str());
    return 1;
  }

 private:
  script_timeline tl_;
  headless_outputs out_;
  size_t next_ = 0;       // the first step not yet done
  size_t shots_end_ = 0;  // one past the last shot step (0 without shots)
  int64_t clock_ = 0;
  std::vector<uint8_t> frame_ = std::vector<uint8_t>(frame_size, 0);
  // The key that repeats (the one pressed last, while it is held).
  uint8_t held_make_ = 0;
  int held_ch_ = -1;
  int64_t repeat_at_ = never;
  int64_t idles_done_ = 0;  // waits the idle step under way has ended so far
  std::vector<std::string> failed_shots_;
  bool state_failed_ = false;  // a state line could not be written: the run stops

  // The time of the next step, repeat or end of the script.
  int64_t next_due() const {
    int64_t t = next_ < tl_.steps.size() ? tl_.steps[next_].at : tl_.end;
    return std::min(t, repeat_at_);
  }

  // Runs every step and repeat due by now, in order of time (a step before a
  // repeat at the same moment, so a release then stops it); asks the program
  // to close once the script is over. True if anything was run.
  bool run_due() {
    bool ran = false;
    for (;;) {
      int64_t step_at = next_ < tl_.steps.size() ? tl_.steps[next_].at : never;
      if (state_failed_) break;
      if (step_at <= clock_ && step_at <= repeat_at_) {
        // An idle for several waits ends this call and stays for the next.
        const script_step& s = tl_.steps[next_];
        if (s.kind == step_kind::idle && ++idles_done_ < s.count) {
          ran = true;
          break;
        }
        idles_done_ = 0;
        run(tl_.steps[next_++]);
      } else if (repeat_at_ <= clock_) {
        press(held_make_, held_ch_);
        repeat_at_ += repeat_every;
      } else {
        break;
      }
      ran = true;
    }
    if (next_ == tl_.steps.size() && clock_ >= tl_.end) plat_request_quit();
    if (out_.clock != nullptr) *out_.clock = clock_;
    return ran;
  }

  static void press(uint8_t make, int ch) { plat_key_event(make, true, ch); }

  void run(const script_step& s) {
    switch (s.kind) {
      case step_kind::key_down:
        press(s.code, s.ch);
        held_make_ = s.code;
        held_ch_ = s.ch;
        repeat_at_ = tl_.autorepeat ? s.at + repeat_delay : never;
        break;
      case step_kind::key_up:
        plat_key_event(s.code, false, -1);
        if (s.code == held_make_) repeat_at_ = never;
        break;
      case step_kind::character:
        plat_key_event(0, true, s.ch);
        break;
      case step_kind::idle:
        break;
      case step_kind::raw_code:
        // Raw bytes only mean something to the key sink; character input drops them.
        plat_deliver_key(s.code);
        break;
      case step_kind::shot:
        if (!(out_.shot != nullptr ? out_.shot(s.file, frame_.data())
                                   : write_frame_png(s.file, frame_.data()))) {
          std::fprintf(stderr, "gulpniks: cannot write screenshot %s\n", s.file.c_str());
          failed_shots_.push_back(s.file);
        }
        break;
      case step_kind::state: {
        std::string json = plat_state_json();
        std::replace(json.begin(), json.end(), '\n', ' ');  // one line, whatever the source
        if (out_.state != nullptr) out_.state(json);
        // A line that cannot be written (a full disk, a reader gone) ends
        // the run: what reads the lines would otherwise take a cut run for
        // a whole one.
        if (!write_whole(STDOUT_FILENO, json + '\n')) {
          std::fprintf(stderr, "gulpniks: cannot write a state line: %s\n", std::strerror(errno));
          state_failed_ = true;
          plat_request_quit();
        }
        break;
      }
    }
  }
};

// The whole file as text, up to one byte more than a script may hold; false
// (errno set) when it cannot be read. Reading stops there, so that an endless
// source (/dev/zero) cannot fill the memory.
bool read_file(const std::string& path, std::string* text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buf[4096];
  size_t n;
  while (text->size() <= max_script_bytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
    text->append(buf, n);
  int err = std::ferror(f) ? errno : 0;
  std::fclose(f);
  errno = err;
  return err == 0;
}

}  // namespace

std::unique_ptr<host> make_headless_host(const plat_options& opts, const headless_outputs& outputs,
                                         std::optional<uint32_t>* seed) {
  std::string text;
  if (!opts.script.empty() && !read_file(opts.script, &text)) {
    std::fprintf(stderr, "gulpniks: cannot read script %s: %s\n", opts.script.c_str(),
                 std::strerror(errno));
    return nullptr;
  }
  return make_headless_host(text, opts.script, outputs, seed);
}

std::unique_ptr<host> make_headless_host(const std::string& text, const std::string& name,
                                         const headless_outputs& outputs,
                                         std::optional<uint32_t>* seed) {
  if (text.size() > max_script_bytes) {
    std::fprintf(stderr, "gulpniks: cannot read script %s: larger than %zu MiB\n", name.c_str(),
                 max_script_bytes >> 20);
    return nullptr;
  }
  script_result r = parse_script(text);
  if (r.error_line != 0) {
    std::fprintf(stderr, "gulpniks: %s:%d: %s\n", name.c_str(), r.error_line, r.error.c_str());
    return nullptr;
  }
  if (r.timeline.cut_after != 0)
    std::fprintf(stderr,
                 "gulpniks: %s: the recording was cut short after line %d (it has no end "
                 "line): replayed up to there\n",
                 name.c_str(), r.timeline.cut_after);
  if (seed != nullptr) *seed = r.timeline.seed;
  return std::make_unique<headless_host>(std::move(r.timeline), outputs);
}
