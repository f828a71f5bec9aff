#include "soak_host.h"

#include <algorithm>
#include <cstring>

#include "enemies/skarbit.h"
#include "game/state.h"
#include "platform/setup.h"
#include "shell/shell.h"

void soak_host::append(const std::string& line) {
  script_result r = parse_script(line);
  for (script_step s : r.timeline.steps) {
    s.at += player.end;
    player.steps.push_back(s);
  }
  script += line;
  script += '\n';
  if (!r.timeline.steps.empty()) lines.push_back({player.end, script.size()});
  player.end += r.timeline.end;
  if (mirror != nullptr && script.size() < mirror_cap)
    std::memcpy(mirror, script.c_str(), script.size() + 1);
}

// A new chunk starts on a frame after the clock, so no call into the host
// so far could have seen its steps: a script written out in one piece from
// the start runs them at the same calls.
void soak_host::extend() {
  while (!ended && player.next == player.steps.size()) {
    int64_t start = (player.clock / ticks_per_frame + 1) * ticks_per_frame;
    if (start >= budget * ticks_per_frame) {
      ended = true;
      break;
    }
    if (start > player.end)
      append("wait " + std::to_string((start - player.end) / ticks_per_frame));
    for (const std::string& l : gen.next_chunk(screen)) append(l);
  }
}

void soak_host::present(frame_view f) {
  null_host::present(f);
  player.present();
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
    failed_at = player.clock;
    state = plat_state_json();
    plat_request_quit();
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
