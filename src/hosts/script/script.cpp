/*
 * Turns script text into a timeline of steps, each stamped with a virtual time in ticks.
 * parse_script cuts the text into lines and gives each to reader::command, which adds steps at the
 * reader's current time; only wait, tap and type move that time on. The first error ends the
 * parse, and its message and line number are returned instead of a timeline. The key tables serve
 * both directions: script_key and script_char_key find make codes, and script_key_name gives the
 * name the recorder writes.
 */
#include "hosts/script/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "platform/pc/keys.h"
#include "platform/pc/scancodes.h"
#include "platform/setup.h"

namespace {

// The US layout's character rows: the key at position i of a row has make
// code first + i, typing `plain` alone and `shifted` with Shift.
struct key_row {
  uint8_t first;
  // Both strings list the same keys in the same order, so a position found in either gives the
  // same make code.
  const char* plain;
  const char* shifted;
};
const key_row us_rows[] = {
    {pc_make("Digit1"), "1234567890-=", "!@#$%^&*()_+"},
    {pc_make("KeyQ"), "qwertyuiop[]", "QWERTYUIOP{}"},
    {pc_make("KeyA"), "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {pc_make("Backslash"), "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

struct named_key {
  const char* name;
  uint8_t make;
  int ch;
};
// Searched from the top in both directions: where a code has two names, script_key_name gives the
// one listed first, so esc and enter must stay ahead of their longer forms.
const named_key named_keys[] = {
    {"esc", sc_esc, 27},      {"escape", sc_esc, 27},  {"enter", sc_enter, 13},
    {"return", sc_enter, 13}, {"space", sc_space, 32}, {"backspace", sc_backspace, 8},
    {"tab", sc_tab, 9},       {"up", sc_up, -1},       {"down", sc_down, -1},
    {"left", sc_left, -1},    {"right", sc_right, -1}};

// What separates the words of a command (the blanks of the C locale; a line
// holds no LF, and no CR by the time it is split).
constexpr const char* blanks = " \t\v\f";

// The largest character code (Unicode's last).
constexpr int64_t max_char = 0x10ffff;

// The cast matters: std::tolower is undefined for a negative char other than EOF.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A whole token of decimal digits; false for anything else or an overflow.
bool parse_count(const std::string& s, int64_t* out) {
  // from_chars would take a leading minus for a signed type, so the first character must be a
  // digit.
  if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  // Stopping before the end of the token is a failure too, as with 12x; *out may have been written
  // by then, so callers use it only after true.
  return ec == std::errc() && end == s.data() + s.size();
}

std::string printable(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 32 && u < 127) return std::string("'") + c + "'";
  char buf[16];
  std::snprintf(buf, sizeof buf, "byte %u", u);
  return buf;
}

// Script text quoted in a message: bytes that are not printable ASCII are
// written out (\0, \r, \t, \xNN), so that a NUL cannot cut the message
// and no raw byte reaches the terminal.
std::string readable(const std::string& text) {
  std::string out;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    // A backslash is escaped as well, so that a real one cannot be mistaken for the start of an
    // escape.
    if (u >= 32 && u < 127 && c != '\\') {
      out += c;
      continue;
    }
    char buf[8];
    switch (c) {
      case '\0':
        out += "\\0";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        std::snprintf(buf, sizeof buf, "\\x%02x", u);
        out += buf;
    }
  }
  return out;
}

// Reads one script into a timeline, line by line.
struct reader {
  script_timeline tl;
  // In ticks. Steps are added in text order and this never goes back, so the timeline is sorted by
  // time; several steps may share one time.
  int64_t now = 0;
  // Counts from 1, blank and comment lines included; parse_script raises it before each command.
  int line = 0;
  std::string error;
  bool recording = false;  // the first line says so
  bool ended = false;      // its end line has come

  void add(step_kind kind, uint8_t code = 0, int ch = -1, const std::string& file = "") {
    script_step s;
    s.at = now;
    s.kind = kind;
    s.code = code;
    s.ch = ch;
    s.file = file;
    s.line = line;
    tl.steps.push_back(s);
  }

  // The key is down for two frames and up for two before anything else: taps that start at frame 0
  // go down at 0, up at 2, and down again at 4.
  void tap(uint8_t make, int ch) {
    add(step_kind::key_down, make, ch);
    now += 2 * ticks_per_frame;
    add(step_kind::key_up, make);
    now += 2 * ticks_per_frame;
  }

  // Returns false so that a caller can record the error and give up in one statement.
  bool fail(const std::string& why) {
    error = why;
    return false;
  }

  bool key_arg(const std::vector<std::string>& args, const std::string& cmd, uint8_t* make,
               int* ch) {
    if (args.size() != 1) return fail(cmd + " needs one key, such as Space or Left");
    if (!script_key(args[0], make, ch)) return fail("unknown key '" + readable(args[0]) + "'");
    return true;
  }

  bool wait(const std::vector<std::string>& args) {
    if (args.size() != 1)
      return fail("wait needs a number of frames or milliseconds, such as 5 or 20ms");
    std::string n = args[0];
    int64_t unit = ticks_per_frame;
    // A bare "ms" is not taken for a unit without a number; it stays whole and fails as a count
    // below.
    if (n.size() > 2 && lower(n.substr(n.size() - 2)) == "ms") {
      n.resize(n.size() - 2);
      unit = ticks_per_ms;
    }
    // Frames may have up to three decimals: a recording's times between frames.
    int64_t thousandths = 0;
    size_t dot = n.find('.');
    // Only a frame count with one to three decimals is split here. In other cases, such as 1.5ms,
    // 5. or 1.2345, the dot stays in n and parse_count refuses it.
    if (unit == ticks_per_frame && dot != std::string::npos && dot + 1 < n.size() &&
        n.size() - dot - 1 <= 3) {
      std::string fraction = n.substr(dot + 1);
      if (!parse_count(fraction, &thousandths)) thousandths = -1;
      // Pads the fraction to thousandths: for 2.5 the 5 becomes 500 and n is cut to 2, for 2.05 it
      // becomes 50. The -1 of a bad fraction is left alone for the check below.
      for (size_t i = fraction.size(); i < 3 && thousandths >= 0; ++i) thousandths *= 10;
      n.resize(dot);
    }
    int64_t count = 0;
    if (thousandths < 0 || !parse_count(n, &count))
      return fail("wait needs a number of frames or milliseconds, such as 5 or 20ms, not '" +
                  readable(args[0]) + "'");
    // The division comes first so that count * unit cannot overflow; a count that passes it gives
    // a product of at most max_wait_ticks.
    if (count > max_wait_ticks / unit || count * unit + thousandths > max_wait_ticks)
      return fail("wait of more than a day: '" + readable(args[0]) + "'");
    now += count * unit + thousandths * (ticks_per_frame / 1000);
    return true;
  }

  // What a press types, written after its key: a character code, none or scan.
  bool typed(const std::string& arg, int* ch) {
    // These are the forms the recorder adds after a key name when the event's character differs
    // from the one script_key gives for that name.
    int64_t n = 0;
    if (lower(arg) == "none") {
      *ch = key_types_nothing;
    } else if (lower(arg) == "scan") {
      *ch = -1;
    } else if (parse_count(arg, &n) && n <= max_char) {
      *ch = static_cast<int>(n);
    } else {
      return fail("down KEY is followed by what it types: a character code, none or scan, not '" +
                  readable(arg) + "'");
    }
    return true;
  }

  bool setting(const std::string& cmd, const std::vector<std::string>& args) {
    if (cmd == "seed") {
      // parse_count takes no minus sign, so only the upper bound needs a test before the cast to
      // 32 bits.
      int64_t n = 0;
      if (args.size() != 1 || !parse_count(args[0], &n) || n > 4294967295LL)
        return fail("seed needs one number from 0 to 4294967295");
      if (tl.seed) return fail("a second seed");
      tl.seed = static_cast<uint32_t>(n);
      return true;
    }
    if (cmd == "grade") {
      int64_t n = 0;
      if (args.size() != 1 || !parse_count(args[0], &n) || n < grade_lowest || n > grade_highest)
        return fail("grade needs one number from 3 to 8");
      if (tl.grade) return fail("a second grade");
      tl.grade = static_cast<int8_t>(n);
      return true;
    }
    if (args.size() != 1 || lower(args[0]) != "off") return fail("autorepeat takes off");
    tl.autorepeat = false;
    return true;
  }

  bool marks(const std::string& cmd, const std::vector<std::string>& args) {
    if (!args.empty()) return fail(cmd + " takes no argument");
    if (cmd == "recording") {
      // This refuses a second recording line too. parse_script needs the mark from the start,
      // since it decides whether an unfinished last line is dropped or read.
      if (line != 1) return fail("recording belongs on the first line");
      recording = true;
      return true;
    }
    if (!recording) return fail("end closes a recording, whose first line is recording");
    if (ended) return fail("a second end");
    ended = true;
    return true;
  }

  // Each character is one tap of the key that types it. The key sink gets its
  // make and break codes alone: the Shift key's own codes are left out, since
  // the game reads no modifier; the character input gets the character itself.
  bool type(const std::string& text) {
    if (text.empty()) return fail("type needs text to type");
    // The whole text is checked before the first tap, so the loop below can ignore
    // script_char_key's result.
    for (char c : text) {
      uint8_t make = 0;
      if (!script_char_key(c, &make)) return fail("no key types " + printable(c));
    }
    for (char c : text) {
      uint8_t make = 0;
      script_char_key(c, &make);
      // For A the make code is that of the A key, as for a, and the character is 65.
      tap(make, static_cast<unsigned char>(c));
    }
    return true;
  }

  bool command(const std::string& raw) {
    // `type` keeps the rest of its line exactly; the other commands are words
    // up to a comment.
    size_t start = raw.find_first_not_of(" \t");
    if (start == std::string::npos || raw[start] == '#') return true;
    size_t word_end = raw.find_first_of(" \t", start);
    // With no blank after the word, word_end is npos and the count is larger than the line; substr
    // then stops at its end.
    std::string cmd = lower(raw.substr(start, word_end - start));
    if (cmd == "type") {
      if (word_end == std::string::npos || word_end + 1 >= raw.size())
        return fail("type needs text to type");
      // Only the one blank after the command is dropped: with two blanks before the text, the
      // second is typed. A # is typed as well, since comments are cut off further down.
      return type(raw.substr(word_end + 1));
    }
    std::string rest = word_end == std::string::npos ? "" : raw.substr(word_end);
    rest = rest.substr(0, rest.find('#'));
    std::vector<std::string> args;
    for (size_t at = rest.find_first_not_of(blanks); at != std::string::npos;
         at = rest.find_first_not_of(blanks, at)) {
      size_t end = rest.find_first_of(blanks, at);
      args.push_back(rest.substr(at, end - at));
      at = end;
    }

    uint8_t make = 0;
    int ch = -1;
    if (cmd == "wait") return wait(args);
    // Taken before the general case below, because key_arg accepts exactly one argument. The key's
    // own character goes into ch first and typed then replaces it.
    if (cmd == "down" && args.size() == 2) {
      std::vector<std::string> key(args.begin(), args.begin() + 1);
      if (!key_arg(key, cmd, &make, &ch) || !typed(args[1], &ch)) return false;
      add(step_kind::key_down, make, ch);
      return true;
    }
    if (cmd == "down" || cmd == "up" || cmd == "tap") {
      if (!key_arg(args, cmd, &make, &ch)) return false;
      if (cmd == "down") add(step_kind::key_down, make, ch);
      if (cmd == "up") add(step_kind::key_up, make);
      if (cmd == "tap") tap(make, ch);
      return true;
    }
    if (cmd == "code") {
      int64_t n = 0;
      // Zero is refused; the recorder likewise writes no line for a raw code of 0.
      if (args.size() != 1 || !parse_count(args[0], &n) || n < 1 || n > 255)
        return fail("code needs one number from 1 to 255");
      add(step_kind::raw_code, static_cast<uint8_t>(n));
      return true;
    }
    if (cmd == "char") {
      int64_t n = 0;
      if (args.size() != 1 || !parse_count(args[0], &n) || n > max_char)
        return fail("char needs one character code, a number from 0 to 1114111");
      add(step_kind::character, 0, static_cast<int>(n));
      return true;
    }
    if (cmd == "idle") {
      int64_t n = 1;
      if (args.size() > 1 ||
          (args.size() == 1 && (!parse_count(args[0], &n) || n < 1 || n > max_line_frames)))
        return fail("idle takes at most one number, from 1 to " + std::to_string(max_line_frames) +
                    " (a day of frames)");
      add(step_kind::idle);
      // One step stands for the whole run of empty waits, which takes no time of its own here.
      tl.steps.back().count = n;
      return true;
    }
    if (cmd == "seed" || cmd == "grade" || cmd == "autorepeat") return setting(cmd, args);
    if (cmd == "recording" || cmd == "end") return marks(cmd, args);
    if (cmd == "shot") {
      size_t a = rest.find_first_not_of(" \t");
      size_t b = rest.find_last_not_of(" \t");
      if (a == std::string::npos) return fail("shot needs a file name");
      // The name is cut from rest and not from args, so blanks inside it are kept; a # still ends
      // it.
      add(step_kind::shot, 0, -1, rest.substr(a, b - a + 1));
      return true;
    }
    if (cmd == "state") {
      if (!args.empty()) return fail("state takes no argument");
      add(step_kind::state);
      return true;
    }
    return fail("unknown command '" + readable(raw.substr(start, word_end - start)) + "'");
  }
};

}  // namespace

// Case does not matter. make and ch are written only when a key is found, and ch is -1 for a key
// that gives no character.
bool script_key(const std::string& name, uint8_t* make, int* ch) {
  std::string n = lower(name);
  for (const named_key& k : named_keys) {
    if (n == k.name) {
      *make = k.make;
      *ch = k.ch;
      return true;
    }
  }
  // A single letter or digit only: other characters, such as a semicolon, are no key names here,
  // though script_char_key finds them for type.
  if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0]))) {
    for (const key_row& r : us_rows) {
      // The name is in lower case by now, so the plain row is enough. For r the position in the
      // second row is 3, which gives the make code of Q plus 3.
      if (const char* p = std::strchr(r.plain, n[0])) {
        *make = static_cast<uint8_t>(r.first + (p - r.plain));
        *ch = n[0];
        return true;
      }
    }
  }
  int64_t f = 0;
  if (n.size() >= 2 && n[0] == 'f' && parse_count(n.substr(1), &f) && f >= 1 && f <= 12) {
    std::string key = "F";  // appended: g++ 12 warns about "F" + ... (-Wrestrict)
    key += std::to_string(f);
    *make = pc_make_of(key);
    *ch = -1;
    return true;
  }
  // The form keyN names a key by its make code, for those without a name of their own.
  if (n.size() > 3 && n.compare(0, 3, "key") == 0 && parse_count(n.substr(3), &f) && f >= 1 &&
      f <= 127) {
    *make = static_cast<uint8_t>(f);
    *ch = -1;
    return true;
  }
  return false;
}

// For make codes 1 to 127, script_key reads the name back as the same code; the recorder relies on
// this when it looks up what the key types by itself.
std::string script_key_name(uint8_t make) {
  for (const named_key& k : named_keys) {
    if (k.make == make) {
      std::string name = k.name;
      name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      return name;
    }
  }
  for (const key_row& r : us_rows) {
    size_t i = static_cast<size_t>(make - r.first);
    // For a make below the row's first code the subtraction wraps to a huge i, so both tests come
    // before r.plain is indexed. Punctuation keys are passed over and end as keyN.
    if (make >= r.first && i < std::strlen(r.plain) &&
        std::isalnum(static_cast<unsigned char>(r.plain[i])))
      return std::string(1,
                         static_cast<char>(std::toupper(static_cast<unsigned char>(r.plain[i]))));
  }
  for (int f = 1; f <= 12; ++f) {
    std::string name = "F";
    name += std::to_string(f);
    if (pc_make_of(name) == make) return name;
  }
  return "key" + std::to_string(make);
}

bool script_char_key(char c, uint8_t* make) {
  // strchr also finds the terminating NUL, which would give a code just past the end of a row.
  if (c == '\0') return false;
  if (c == ' ' || c == '\t') {
    *make = c == ' ' ? sc_space : sc_tab;
    return true;
  }
  for (const key_row& r : us_rows) {
    // Both 5 and % are at position 4 of the first row's strings, so they give the same key; the
    // caller supplies the character itself.
    for (const char* row : {r.plain, r.shifted}) {
      if (const char* p = std::strchr(row, c)) {
        *make = static_cast<uint8_t>(r.first + (p - row));
        return true;
      }
    }
  }
  return false;
}

script_result parse_script(const std::string& text) {
  reader r;
  // A byte-order mark, as some editors write at the start, is no command.
  size_t at = text.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;
  while (at < text.size()) {
    size_t newline = text.find('\n', at);
    // A recording's line that lacks its line end is where it was cut.
    if (r.recording && !r.ended && newline == std::string::npos) break;
    // Without a line end newline is npos, so the line runs to the end of the text, and the step
    // past it ends the loop. Text that ends in LF gives no extra empty line.
    size_t end = std::min(newline, text.size());
    std::string raw = text.substr(at, end - at);
    at = end + 1;
    ++r.line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();  // CR LF line ends
    bool ok = true;
    // Only the CR before the line end has been removed, so one still found lies inside the line.
    if (raw.find('\r') != std::string::npos)
      ok = r.fail("a carriage return inside the line: lines end with LF or CR LF");
    else if (raw.size() > max_script_line)
      ok = r.fail("line longer than " + std::to_string(max_script_line) + " bytes");
    if (!ok || !r.command(raw)) {
      script_result bad;
      bad.error_line = r.line;
      bad.error = r.error;
      return bad;
    }
  }
  // Later than the last step when the script ends in a wait, which is how the recorder writes the
  // length of a session.
  r.tl.end = r.now;
  // The last whole line read; the steps up to it are kept, and a cut recording is no error.
  if (r.recording && !r.ended) r.tl.cut_after = r.line;
  return {std::move(r.tl), 0, ""};
}
