// The soak's host: the null host (no display, the last frame kept, frames
// counted) with its key queues replaced by a storm played by the headless
// host's script player, so that the storm is a script that
// `--headless` replays frame for frame. The headless host cannot serve
// here: its script is fixed when it starts, while the storm grows a chunk
// at a time as it is used up, each chunk chosen for the screen the game is
// on. After every frame the invariants are checked, and the first
// violation closes the program.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "hosts/null/null_host.h"
#include "hosts/script/script.h"
#include "hosts/script/script_player.h"
#include "invariants.h"
#include "storm.h"

struct soak_host : null_host {
  soak_host(uint32_t seed, int64_t frames) : gen(seed), budget(frames) {
    max_presents = std::numeric_limits<int>::max();  // the storm's budget ends the run
  }

  std::string script;    // the storm so far, as script text
  std::string violated;  // what the invariants found, "" while they hold
  std::string state;     // the game's state line at that frame
  // How far the storm got: frames in a game, frames with an enemy on the
  // board, the highest level and score.
  int64_t game_frames = 0, enemy_frames = 0;
  int max_level = 0, max_score = 0;
  int64_t stop_at = -1;  // stop (as if violated) after this frame, for tests of the soak
  // What is checked after every frame; tests of the soak add faults of their own.
  std::function<std::string()> check = check_invariants;
  // Where the script text is mirrored, so that it survives a crash of the run.
  char* mirror = nullptr;
  size_t mirror_cap = 0;

  void present(frame_view frame) override;
  void delay(int ms) override { player.delay(ms); }
  void wait_event() override { player.wait_event(); }
  void wait_char() override { player.wait_char(); }

  // The script that replays the run up to the frame that failed: the steps
  // due by then and a `state` line at that very moment.
  std::string repro() const;

 private:
  storm gen;
  int64_t budget;
  bool ended = false;  // the budget is spent: the script ends at player.end
  struct line_at {
    int64_t at;
    size_t end;  // offset in script after the line
  };
  std::vector<line_at> lines;  // lines that do something, and when
  int64_t failed_at = 0;
  // The storm so far; player.end is the virtual time at its end.
  script_player player{{[this] { extend(); }, [this] { return ended; }, [](const script_step&) {},
                        [] { return false; }}};

  void extend();
  void append(const std::string& line);
};
