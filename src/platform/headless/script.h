// The headless host's script: one command a line, read into a timeline of
// virtual time that starts at 0 when the program starts.
//
//   wait N | wait Nms   let N frames (N/70 s) or N milliseconds pass
//   down KEY | up KEY   press or release a key (its make code, then make + 128)
//   tap KEY             down KEY, wait 2, up KEY, wait 2
//   code N              the raw byte N (1..255)
//   type TEXT           each character of TEXT as one tap of its key (US layout)
//   shot FILE           the frame last presented as a PNG
//   state               the game's state as one JSON line on standard output
//
// KEY: Esc (Escape) Enter (Return) Space Backspace Tab Up Down Left Right
// A..Z 0..9 F1..F12, in any case. A line whose first non-blank character is '#' is a comment, and
// '#' starts a comment after any command but `type`, whose text is the rest
// of the line after one space, kept exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The largest script read, and the longest line in it: a script is written
// by hand or recorded, and never needs more.
constexpr size_t max_script_bytes = 4u << 20;
constexpr size_t max_script_line = 4096;

// Virtual time in units of 1/70000 s, so frames and milliseconds are both whole.
constexpr int64_t ticks_per_frame = 1000;
constexpr int64_t ticks_per_ms = 70;

enum class step_kind { key_down, key_up, raw_code, shot, state };

struct script_step {
  int64_t at = 0;  // when the step is due
  step_kind kind = step_kind::state;
  uint8_t code = 0;  // key_down, key_up: the make code; raw_code: the byte
  int ch = -1;       // key_down: the character it types, -1 for a key without one
  std::string file;  // shot
  int line = 0;      // the script line it came from
};

struct script_timeline {
  std::vector<script_step> steps;  // in order of time
  int64_t end = 0;                 // once the trailing waits have passed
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

// The make code of the key that types c on a US keyboard (with Shift for
// upper case and the upper punctuation); false when no key types c.
bool script_char_key(char c, uint8_t* make);
