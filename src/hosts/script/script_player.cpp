#include "hosts/script/script_player.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/router.h"

void script_player::present() {
  clock = (clock / ticks_per_frame + 1) * ticks_per_frame;
  run_due();
}

void script_player::delay(int ms) {
  if (ms > 0) clock += static_cast<int64_t>(ms) * ticks_per_ms;
  run_due();
}

void script_player::wait_event() {
  if (run_due()) return;
  clock = std::max(clock, next_due());
  run_due();
}

void script_player::wait_char() {
  for (;;) {
    run_due();
    if (plat_has_char() || plat_quit_requested()) return;
    clock = std::max(clock, next_due());
  }
}

// The time of the next step, repeat or end of the script.
int64_t script_player::next_due() {
  hooks_.grow();
  int64_t t = next < steps.size() ? steps[next].at : end;
  return std::min(t, repeat_.at());
}

// Runs every step and repeat due by now, in order of time (a step before a
// repeat at the same moment, so a release then stops it); asks the program
// to close once the script is over. True if anything was run.
bool script_player::run_due() {
  hooks_.grow();
  bool ran = false;
  for (;;) {
    int64_t step_at = next < steps.size() ? steps[next].at : never;
    if (hooks_.halted()) break;
    if (step_at <= clock && step_at <= repeat_.at()) {
      // An idle for several waits ends this call and stays for the next.
      const script_step& s = steps[next];
      if (s.kind == step_kind::idle && ++idles_done_ < s.count) {
        ran = true;
        break;
      }
      idles_done_ = 0;
      run(steps[next++]);
      hooks_.grow();
    } else if (const auto& k = repeat_.key(); k && repeat_.due(clock)) {
      plat_key_event(k->make, true, k->ch);
      repeat_.made(clock);
    } else {
      break;
    }
    ran = true;
  }
  if (hooks_.complete() && next == steps.size() && clock >= end) plat_request_quit();
  if (clock_out != nullptr) *clock_out = clock;
  return ran;
}

void script_player::run(const script_step& s) {
  switch (s.kind) {
    case step_kind::key_down:
      plat_key_event(s.code, true, s.ch);
      if (autorepeat)
        repeat_.start({s.code, s.ch}, s.at);
      else
        repeat_.stop();
      break;
    case step_kind::key_up:
      plat_key_event(s.code, false, -1);
      repeat_.released(s.code);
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
    case step_kind::state:
      hooks_.other(s);
      break;
  }
}
