// The soak's host: the null host's job (no display, no real clock) with the
// headless host's virtual clock and key timing, so that the storm it plays
// is a script that `--headless` replays frame for frame. The script grows a
// storm chunk at a time as it is used up, each chunk chosen for the screen
// the game is on; after every frame the invariants are checked, and the
// first violation closes the program.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/host.h"
#include "storm.h"

struct soak_host : host {
  soak_host(uint32_t seed, int64_t frames) : gen(seed), budget(frames) {}

  std::string script;    // the storm so far, as script text
  std::string violated;  // what the invariants found, "" while they hold
  std::string state;     // the game's state line at that frame
  int64_t frame = 0;     // frames presented
  // How far the storm got: frames in a game, frames with an enemy on the
  // board, the highest level and score.
  int64_t game_frames = 0, enemy_frames = 0;
  int max_level = 0, max_score = 0;
  int64_t stop_at = -1;  // stop (as if violated) after this frame, for tests of the soak
  // Where the script text is mirrored, so that it survives a crash of the run.
  char* mirror = nullptr;
  size_t mirror_cap = 0;

  bool open_display() override { return true; }
  void close_display() override {}
  void present(const uint8_t* frame) override;
  void delay(int ms) override;
  void wait_event() override;
  void wait_char() override;

  // The script that replays the run up to the frame that failed: the steps
  // due by then and a `state` line at that very moment.
  std::string repro() const;

 private:
  static constexpr int64_t never = std::numeric_limits<int64_t>::max();
  storm gen;
  int64_t budget;
  std::vector<script_step> steps;
  size_t next = 0;
  int64_t clock = 0;
  int64_t script_end = 0;  // virtual time at the end of the script so far
  bool ended = false;      // the budget is spent: the script ends at script_end
  struct line_at {
    int64_t at;
    size_t end;  // offset in script after the line
  };
  std::vector<line_at> lines;  // lines that do something, and when
  int64_t failed_at = 0;
  uint8_t held_make = 0;
  int held_ch = -1;
  int64_t repeat_at = never;

  void extend();
  void append(const std::string& line);
  int64_t next_due();
  bool run_due();
  void run(const script_step& s);
};
