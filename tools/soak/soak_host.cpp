/*
 * Plays a random key script against the game on a virtual clock that moves only when the game
 * presents a frame, delays or waits. Those calls go through run_due(), which delivers the keys
 * that are due and has extend() fetch another chunk once the steps run out. append() keeps the
 * script text and the timed steps matched, so that repro() can cut the text at the frame where
 * present() found the first violation.
 */
#include "soak_host.h"

#include <algorithm>
#include <cstring>

#include "enemies/skarbit.h"
#include "game/state.h"
#include "platform/pc/typematic.h"
#include "platform/wiring.h"
#include "shell/shell.h"

namespace {

// A held key repeats as the headless host's does.
constexpr int64_t repeat_delay = key_repeat_delay_ms * ticks_per_ms;
constexpr int64_t repeat_every = key_repeat_every_ms * ticks_per_ms;

}  // namespace

void soak_host::append(const std::string& line) {
  script_result r = parse_script(line);
  for (script_step s : r.timeline.steps) {
    s.at += script_end;
    steps.push_back(s);
  }
  script += line;
  script += '\n';
  // A line of waits alone is not listed, but its text lies before the end offset of the next
  // listed line.
  if (!r.timeline.steps.empty()) lines.push_back({script_end, script.size()});
  script_end += r.timeline.end;
  if (mirror != nullptr && script.size() < mirror_cap)
    std::memcpy(mirror, script.c_str(), script.size() + 1);
}

// A new chunk starts on a frame after the clock, so no call into the host
// so far could have seen its steps: a script written out in one piece from
// the start runs them at the same calls.
void soak_host::extend() {
  // A loop, since a chunk may hold nothing but waits. With the clock inside frame 7 and the script
  // ending at frame 5, start is frame 8 and "wait 3" fills the gap.
  while (!ended && next == steps.size()) {
    int64_t start = (clock / ticks_per_frame + 1) * ticks_per_frame;
    if (start >= budget * ticks_per_frame) {
      ended = true;
      break;
    }
    if (start > script_end)
      append("wait " + std::to_string((start - script_end) / ticks_per_frame));
    for (const std::string& l : gen.next_chunk(screen)) append(l);
  }
}

int64_t soak_host::next_due() {
  extend();
  int64_t t = next < steps.size() ? steps[next].at : script_end;
  return std::min(t, repeat_at);
}

bool soak_host::run_due() {
  extend();
  bool ran = false;
  for (;;) {
    int64_t step_at = next < steps.size() ? steps[next].at : never;
    // On a tie the step goes first, so a release due at the same tick stops the repeat.
    if (step_at <= clock && step_at <= repeat_at) {
      run(steps[next++]);
      extend();
    } else if (repeat_at <= clock) {
      plat_key_event(held_make, true, held_ch);
      repeat_at += repeat_every;
    } else {
      break;
    }
    ran = true;
  }
  if (ended && next == steps.size() && clock >= script_end) plat_request_quit();
  return ran;
}

void soak_host::run(const script_step& s) {
  switch (s.kind) {
    case step_kind::key_down:
      plat_key_event(s.code, true, s.ch);
      held_make = s.code;
      held_ch = s.ch;
      repeat_at = s.at + repeat_delay;
      break;
    case step_kind::key_up:
      plat_key_event(s.code, false, -1);
      // Releasing some other key leaves the repeat running.
      if (s.code == held_make) repeat_at = never;
      break;
    case step_kind::raw_code:
      plat_deliver_key(s.code);
      break;
    default:
      break;
  }
}

void soak_host::present(frame_view f) {
  null_host::present(f);
  clock = (clock / ticks_per_frame + 1) * ticks_per_frame;
  run_due();
  if (!violated.empty()) return;
  if (screen == screen_game) {
    ++game_frames;
    enemy_frames += skarbit1.kind != 0 || skarbit2.kind != 0 || skarbit3.kind != 0;
    max_level = std::max<int>(max_level, level);
    max_score = std::max<int>(max_score, score);
  }
  violated = check();
  if (violated.empty() && presents == stop_at)
    violated = "stopped as asked";  // the soak reports it as such
  if (!violated.empty()) {
    failed_at = clock;
    state = plat_state_json();
    plat_request_quit();
  }
}

void soak_host::delay(int ms) {
  if (ms > 0) clock += static_cast<int64_t>(ms) * ticks_per_ms;
  run_due();
}

void soak_host::wait_event() {
  if (run_due()) return;
  // Once the script has ended, next_due() can lie behind the clock; max() keeps time from running
  // back.
  clock = std::max(clock, next_due());
  run_due();
}

void soak_host::wait_char() {
  for (;;) {
    run_due();
    // After the script's end run_due() requests the quit, which ends this loop when no character
    // comes.
    if (plat_has_char() || plat_quit_requested()) return;
    clock = std::max(clock, next_due());
  }
}

std::string soak_host::repro() const {
  size_t end = 0;
  int64_t last = 0;
  for (const line_at& l : lines) {
    if (l.at > failed_at) break;
    end = l.end;
    last = l.at;
  }
  std::string out = script.substr(0, end);
  // With the last listed line at frame 40 and the failure at frame 47, "wait 7" goes before the
  // state line.
  int64_t gap = (failed_at - last) / ticks_per_frame;
  if (gap > 0) out += "wait " + std::to_string(gap) + "\n";
  return out + "state\n";
}
