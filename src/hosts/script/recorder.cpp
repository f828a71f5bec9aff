#include "hosts/script/recorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "hosts/script/script.h"
#include "platform/setup.h"

namespace {

int64_t steady_ticks() {
  using namespace std::chrono;
  auto us = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  return us * ticks_per_ms / 1000;
}

// A time in frames, with up to three decimals.
std::string frames_text(int64_t ticks) {
  std::string s = std::to_string(ticks / ticks_per_frame);
  int64_t part = ticks % ticks_per_frame * 1000 / ticks_per_frame;
  if (part != 0) {
    char buf[8];
    std::snprintf(buf, sizeof buf, ".%03d", static_cast<int>(part));
    std::string f = buf;
    f.erase(f.find_last_not_of('0') + 1);
    s += f;
  }
  return s;
}

struct key_event {
  uint8_t make;  // a raw byte's value
  bool pressed;
  int ch;
  bool raw = false;  // a raw byte for the key sink
};

// The script line that hands plat_key_event the same arguments (a release's
// character means nothing and is left out); empty for an event of a key the
// PC lacked, which has no effect.
std::string event_line(const key_event& e) {
  std::string line;
  if (e.raw) {
    if (e.make != 0) line.append("code ").append(std::to_string(e.make)).append("\n");
    return line;
  }
  if (e.make == 0) {
    if (e.pressed && e.ch >= 0) line.append("char ").append(std::to_string(e.ch)).append("\n");
    return line;
  }
  std::string name = script_key_name(e.make);
  if (!e.pressed) return line.append("up ").append(name).append("\n");
  uint8_t make = 0;
  int plain = -1;
  script_key(name, &make, &plain);
  int ch = e.ch >= 0 || e.ch == key_types_nothing ? e.ch : -1;
  line.append("down ").append(name);
  if (ch != plain)
    line.append(ch == key_types_nothing ? " none"
                : ch < 0                ? " scan"
                                        : " ")
        .append(ch >= 0 ? std::to_string(ch) : "");
  return line.append("\n");
}

class recording_host : public host {
 public:
  recording_host(std::unique_ptr<host> inner, uint32_t seed, record_output out, record_clock clock,
                 bool marked)
      : inner_(std::move(inner)), out_(std::move(out)), now_(std::move(clock)), marked_(marked) {
    if (!now_) now_ = steady_ticks;
    text_ = marked_ ? "recording\n" : "";
    text_ += "seed " + std::to_string(seed) + "\n";
    // A session that starts at another grade than the first replays at it.
    if (plat_start_grade() != grade_lowest)
      text_ += "grade " + std::to_string(plat_start_grade()) + "\n";
    text_ += "autorepeat off\n";
    send();
    key_observer o;
    o.event = observe;
    o.raw = observe_raw;
    o.context = this;
    plat_set_key_observer(o);
  }
  ~recording_host() override { plat_set_key_observer(key_observer{}); }

  bool open_display() override { return inner_->open_display(); }
  void close_display() override { inner_->close_display(); }

  void present(frame_view frame) override {
    end_idles();
    inner_->present(frame);
    clock_ = (clock_ / ticks_per_frame + 1) * ticks_per_frame;
    events_at(clock_);
  }

  void delay(int ms) override {
    end_idles();
    inner_->delay(ms);
    // A delay that moves no time cannot hold an event on replay: its events
    // go with the next call.
    if (ms <= 0) return;
    clock_ += static_cast<int64_t>(ms) * ticks_per_ms;
    events_at(clock_);
  }

  void wait_event() override {
    int64_t start = now_();
    inner_->wait_event();
    clock_ += std::max<int64_t>(1, now_() - start);
    if (pending_.empty() && !plat_quit_requested()) {
      // Waits that end without a key one after another (a paused game) make
      // one line: they all fall at the first one's time, and the time they
      // took goes into the wait before whatever comes next.
      if (idles_ == 0) wait_to(clock_);
      ++idles_;
    } else {
      end_idles();
      events_at(clock_);
    }
  }

  void wait_char() override {
    end_idles();
    int64_t start = now_();
    inner_->wait_char();
    clock_ += std::max<int64_t>(1, now_() - start);
    events_at(clock_);
  }

  // The script ends where the session did: at the last call when it was
  // asked to close (the replay asks in that call too), else a frame later,
  // a moment the replay never reaches since the game ends by itself.
  int finish() override {
    end_idles();
    wait_to(plat_quit_requested() ? clock_ : clock_ + ticks_per_frame);
    if (marked_) text_ += "end\n";
    send();
    int status = inner_->finish();
    return failed_ && status == 0 ? 1 : status;
  }

  // The program ends inside a call that will not return: the recording ends
  // where the last call that did return ended (for a run of empty-handed
  // waits, at their time, where the replay's clock stands), so that the
  // replay asks to close there and its next call stops the game at the
  // state in which this one found it. Events not written yet, those of the
  // unfinished call (not the game's yet) and of a delay that moved no time
  // just before it, are left out.
  void abandon() override {
    pending_.clear();
    if (idles_ > 0)
      end_idles();
    else
      wait_to(clock_);
    if (marked_) text_ += "end\n";
    send();
    inner_->abandon();
  }

 private:
  static void observe(void* self, uint8_t make, bool pressed, int ch) {
    static_cast<recording_host*>(self)->pending_.push_back({make, pressed, ch});
  }
  static void observe_raw(void* self, uint8_t code) {
    static_cast<recording_host*>(self)->pending_.push_back({code, true, -1, true});
  }

  void wait_to(int64_t at) {
    for (int64_t gap = at - written_; gap > 0; gap -= max_wait_ticks)
      text_ += "wait " + frames_text(std::min(gap, max_wait_ticks)) + "\n";
    written_ = std::max(written_, at);
  }

  // Writes the run of empty-handed waits that has ended, if any.
  void end_idles() {
    if (idles_ == 0) return;
    // A run longer than one line holds takes several; the call that ends
    // one idle line also counts as the first of the next, so each further
    // line covers one call less than its count.
    int64_t count = std::min(idles_, max_line_frames);
    for (int64_t left = idles_;;) {
      text_ += count == 1 ? std::string("idle\n") : "idle " + std::to_string(count) + "\n";
      left -= count;
      if (left == 0) break;
      count = std::min(left + 1, max_line_frames);
      ++left;
    }
    idles_ = 0;
    send();
  }

  void events_at(int64_t at) {
    if (pending_.empty()) return;
    wait_to(at);
    for (const key_event& e : pending_) text_ += event_line(e);
    pending_.clear();
    send();
  }

  // A recording that stops being written stops the session with it: it
  // would go on unrecorded otherwise.
  void send() {
    if (!failed_ && !text_.empty() && !out_(text_)) {
      failed_ = true;
      plat_request_quit();
    }
    text_.clear();
  }

  std::unique_ptr<host> inner_;
  record_output out_;
  record_clock now_;
  std::vector<key_event> pending_;  // delivered during the call under way
  std::string text_;                // not yet handed to out_
  int64_t clock_ = 0;               // the headless host's clock at the end of the last call
  int64_t written_ = 0;             // the time the text written so far has reached
  int64_t idles_ = 0;               // empty-handed waits in a row, not yet written
  bool marked_;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<host> make_recording_host(std::unique_ptr<host> inner, uint32_t seed,
                                          record_output out, record_clock clock, bool marked) {
  return std::make_unique<recording_host>(std::move(inner), seed, std::move(out), std::move(clock),
                                          marked);
}
