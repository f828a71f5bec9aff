// The headless host: no window, a script played on a virtual clock for
// input, and the script's shots and state lines written out.
#include "hosts/headless/headless_host.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hosts/png/png_shot.h"
#include "hosts/script/script.h"
#include "hosts/script/script_player.h"
#include "os/whole_write.h"
#include "platform/pc/video.h"
#include "platform/setup.h"

namespace {

class headless_host : public host {
 public:
  headless_host(script_timeline tl, const headless_outputs& out)
      : tl_(std::move(tl)), out_(out), player_(hooks()) {
    for (size_t i = 0; i < tl_.steps.size(); ++i)
      if (tl_.steps[i].kind == step_kind::shot) shots_end_ = i + 1;
    player_.steps = std::move(tl_.steps);
    player_.end = tl_.end;
    player_.autorepeat = tl_.autorepeat;
    player_.clock_out = out_.clock;
  }

  bool open_display() override { return true; }
  void close_display() override {}

  void present(frame_view frame) override {
    // Only a shot looks at the frame once the game draws on, and the game
    // may draw before a delay or a wait that reaches it: so every frame is
    // kept while a shot is still to come, and none after the last one.
    if (player_.next < shots_end_) std::copy(frame.begin(), frame.end(), frame_.begin());
    player_.present();
  }

  void delay(int ms) override { player_.delay(ms); }
  void wait_event() override { player_.wait_event(); }
  void wait_char() override { player_.wait_char(); }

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
  size_t shots_end_ = 0;  // one past the last shot step (0 without shots)
  std::vector<uint8_t> frame_ = std::vector<uint8_t>(frame_size, 0);
  std::vector<std::string> failed_shots_;
  bool state_failed_ = false;  // a state line could not be written: the run stops
  script_player player_;

  script_player_hooks hooks() {
    return {[] {}, [] { return true; }, [this](const script_step& s) { run(s); },
            [this] { return state_failed_; }};
  }

  void run(const script_step& s) {
    if (s.kind == step_kind::shot) {
      if (!(out_.shot != nullptr ? out_.shot(s.file, frame_.data())
                                 : write_frame_png(s.file, frame_.data()))) {
        std::fprintf(stderr, "gulpniks: cannot write screenshot %s\n", s.file.c_str());
        failed_shots_.push_back(s.file);
      }
      return;
    }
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
  }
};

// The whole file as text, up to one byte more than a script may hold; false
// (errno set) when it cannot be read. Reading stops there, so that an endless
// source (/dev/zero) cannot fill the memory.
bool read_file(const std::string& path, std::string* text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buf[4096];
  // A short read is the end of the file or an error: not read again.
  while (text->size() <= max_script_bytes) {
    size_t n = std::fread(buf, 1, sizeof buf, f);
    text->append(buf, n);
    if (n < sizeof buf) break;
  }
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
  plat_set_script_grade(r.timeline.grade);
  return std::make_unique<headless_host>(std::move(r.timeline), outputs);
}
