// The headless host's script: one command a line, read into a timeline of
// virtual time that starts at 0 when the program starts.
//
//   wait N | wait Nms   let N frames (N/70 s, up to three decimals) or N ms pass
//   down KEY [CH]       press a key (its make code; CH: what it types, below)
//   up KEY              release a key (make + 128)
//   tap KEY             down KEY, wait 2, up KEY, wait 2
//   code N              the raw byte N (1..255)
//   char N              the character of code N typed without a key
//   type TEXT           each character of TEXT as one tap of its key (US layout)
//   idle [N]            the steps after it wait for the next N calls into the
//                       host (any kind; default 1, at most a day of frames)
//                       that reach it; the Nth goes on to them
//   shot FILE           the frame last presented as a PNG
//   state               the game's state as one JSON line on standard output
//   seed N              settings of the whole script, wherever they stand:
//   grade N             the seed (unless --seed gives one), the start grade
//   autorepeat off      (3..8, unless --grade gives one), no repeats of held keys
//   recording           first line only: the script is a recording, which is
//                       whole only up to its `end` line (what follows that,
//                       such as an added shot or state, runs as usual)
//   end                 the recorder's last line: the recording is whole
//
// A recording without its end was cut short (a full disk, a killed program):
// it is read up to its last line that ends with a line end, never further,
// so that half a line is never taken for another command.
//
// KEY: Esc (Escape) Enter (Return) Space Backspace Tab Up Down Left Right
// A..Z 0..9 F1..F12, in any case, or keyN for the key of make code N (1..127).
// CH: a character code, `none` (the key types nothing) or `scan` (it
// types 0 and its make code); without it, what the key types on a US
// keyboard (keyN: as `scan`). A line whose first non-blank character is '#' is a comment, and
// '#' starts a comment after any command but `type`, whose text is the rest
// of the line after one space, kept exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/typematic.h"
#include "platform/pc/video.h"

// The largest script read, and the longest line in it: a script is written
// by hand or recorded, and never needs more.
constexpr size_t max_script_bytes = 4u << 20;
constexpr size_t max_script_line = 4096;

// Virtual time in thousandths of a frame (1/70000 s), so frames and
// milliseconds are both whole.
constexpr int64_t ticks_per_frame = 1000;
constexpr int64_t ticks_per_ms = frame_rate * ticks_per_frame / 1000;
static_assert(ticks_per_ms * 1000 == frame_rate * ticks_per_frame);

// The most one line may ask for: a day of frames, as a `wait` or as the
// count of an `idle`.
constexpr int64_t max_line_frames = int64_t{24} * 3600 * frame_rate;
constexpr int64_t max_wait_ticks = max_line_frames * ticks_per_frame;

enum class step_kind { key_down, key_up, raw_code, character, idle, shot, state };

struct script_step {
  int64_t at = 0;  // when the step is due
  step_kind kind = step_kind::state;
  uint8_t code = 0;   // key_down, key_up: the make code; raw_code: the byte
  int ch = -1;        // key_down, character: the character typed, -1 for a key without one,
                      // key_types_nothing for none
  std::string file;   // shot
  int64_t count = 1;  // idle: how many waits it ends
  int line = 0;       // the script line it came from
};

// A held key repeats as a keyboard's does, on the virtual clock: a repeat
// that falls between two calls into the host is made all the same.
struct script_held_key {
  uint8_t make;
  int ch;  // what it types, as in script_step
};
struct script_repeat : key_repeat<script_held_key, int64_t, int64_t> {
  script_repeat()
      : key_repeat(key_repeat_delay_ms * ticks_per_ms, key_repeat_every_ms * ticks_per_ms,
                   late_repeats::catch_up) {}
  // The key of this make code is let go.
  void released(uint8_t make) {
    if (const auto& k = key(); k && k->make == make) stop();
  }
};

struct script_timeline {
  std::vector<script_step> steps;  // in order of time
  int64_t end = 0;                 // once the trailing waits have passed
  std::optional<uint32_t> seed;    // `seed N`
  std::optional<int8_t> grade;     // `grade N`
  bool autorepeat = true;          // false after `autorepeat off`
  int cut_after = 0;               // a recording without its end: the whole lines read
};

struct script_result {
  script_timeline timeline;
  int error_line = 0;  // 0 when the whole script was read
  std::string error;   // why that line cannot be read
};

script_result parse_script(const std::string& text);

// The make code of a key name (case-insensitive) and the character its press
// types (-1 for none); false for an unknown name.
bool script_key(const std::string& name, uint8_t* make, int* ch);

// The name a script gives the key of this make code (1..127): the name
// script_key reads, else keyN.
std::string script_key_name(uint8_t make);

// The make code of the key that types c on a US keyboard (with Shift for
// upper case and the upper punctuation); false when no key types c.
bool script_char_key(char c, uint8_t* make);
