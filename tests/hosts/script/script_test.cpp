/*
 * Runs script texts through parse_script and compares the outcome with tables of expected results.
 * Scripts that parse are checked through describe, which flattens the timeline into one string, so
 * a single comparison covers the kind, codes, times and order of the steps. Scripts that fail are
 * checked by line number and by a part of the message. The remaining tests call the key lookups
 * directly: name to make code, make code to name, and character to key. Times in a timeline count
 * thousandths of a frame, at 70 frames a second.
 */
#include "hosts/script/script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The timeline in a compact form: d<make>/<ch>@t, u<make>@t, c<byte>@t,
// s[file]@t, state@t, then end@t.
std::string describe(const script_timeline& tl) {
  // Steps are written in stored order, each followed by a space, and the end time closes the
  // string. With no steps at time 0 the result is just end@0.
  std::string out;
  // Appends to out through a reference, so one step can be written in several pieces: d57, then
  // /32, then @0.
  auto put = [&out](const char* tag, const std::string& v) {
    out += tag;
    out += v;
  };
  for (const script_step& s : tl.steps) {
    switch (s.kind) {
      case step_kind::key_down:
        put("d", std::to_string(s.code));
        put("/", std::to_string(s.ch));
        break;
      case step_kind::key_up:
        put("u", std::to_string(s.code));
        break;
      case step_kind::raw_code:
        put("c", std::to_string(s.code));
        break;
      // The tag ch keeps a character that has no key apart from c, a raw code: ch97 against c97.
      case step_kind::character:
        put("ch", std::to_string(s.ch));
        break;
      case step_kind::idle:
        out += "idle";
        // A count of 1 is left out, so idle and idle 1 both read as plain idle, while idle 3 reads
        // as idle3.
        if (s.count != 1) out += std::to_string(s.count);
        break;
      case step_kind::shot:
        put("s[", s.file);
        out += "]";
        break;
      case step_kind::state:
        out += "state";
        break;
    }
    put("@", std::to_string(s.at));
    out += " ";
  }
  put("end@", std::to_string(tl.end));
  return out;
}

struct good_case {
  const char* text;
  const char* timeline;
};

TEST(Script, ReadsCommandsIntoATimeline) {
  // The first waits add 3000, 1400 (20 ms at 70 frames a second), 0 and 350, which makes 4750; a
  // wait moves the time on but leaves no step. A tap holds its key for 2 frames and lets 2 more
  // pass, so typed characters start 4 frames apart: in "type A b" at 0, 4000 and 8000. Capital A
  // is key 30 with character 65, and no Shift step is expected.
  const good_case cases[] = {
      {"", "end@0"},
      {"wait 3\nwait 20ms\nwait 0\nwait 5MS", "end@4750"},
      {"# comment\n\n   \n  wait 1  # trailing comment\n", "end@1000"},
      {"tap Space", "d57/32@0 u57@2000 end@4000"},
      {"down left\nwait 1\nUP LEFT", "d75/-1@0 u75@1000 end@1000"},
      {"code 224\ncode 1\ncode 255", "c224@0 c1@0 c255@0 end@0"},
      {"type A b", "d30/65@0 u30@2000 d57/32@4000 u57@6000 d48/98@8000 u48@10000 end@12000"},
      // One space ends the command word; the rest, '#' included, is typed.
      {"type  #", "d57/32@0 u57@2000 d4/35@4000 u4@6000 end@8000"},
      {"shot out dir/a.png  # where", "s[out dir/a.png]@0 end@0"},
      {"wait 2\nstate\nState", "state@2000 state@2000 end@2000"},
      {"wait 1\r\ntype ab\r\n", "d30/97@1000 u30@3000 d48/98@5000 u48@7000 end@9000"},
      {"wait 6048000\nwait 86400000ms", "end@12096000000"},
      // A byte-order mark as some editors write it.
      {"\xef\xbb\xbfwait 1\nwait 1", "end@2000"},
      // Recordings: frames to the thousandth, what a press types, typed
      // characters without a key, waits that end empty-handed.
      {"wait 1.5\nwait 0.055\nwait 2.001", "end@3556"},
      {"down A none\ndown A 65\ndown Up 13\ndown Enter scan\ndown key42\nup key127",
       "d30/-2@0 d30/65@0 d72/13@0 d28/-1@0 d42/-1@0 u127@0 end@0"},
      {"char 97\nwait 1\nidle\nchar 0", "ch97@0 idle@1000 ch0@1000 end@1000"},
      {"idle 3\nwait 1\nidle 1", "idle3@0 idle@1000 end@1000"},
      {"idle 6048000", "idle6048000@0 end@0"},
      {"seed 42\nautorepeat off\nwait 1", "end@1000"},
  };
  // An error_line of 0 means the script parsed; the error text is printed so that an unexpected
  // refusal explains itself.
  for (const good_case& c : cases) {
    script_result r = parse_script(c.text);
    EXPECT_EQ(r.error_line, 0) << c.text << ": " << r.error;
    EXPECT_EQ(describe(r.timeline), c.timeline) << c.text;
  }
}

// The text is a std::string because one case holds a zero byte, which would end a plain C string
// early; that case passes its length, 12, explicitly.
struct bad_case {
  std::string text;
  int line;
  const char* reason;  // part of the message
};

TEST(Script, NamesTheFirstBadLine) {
  // The first case has two bad lines and expects the earlier one. The limit of a day is 86400000
  // ms times 70 / 1000, or 6048000 frames, and one thousandth of a frame more is already refused.
  // A byte-order mark is skipped at the start of the text but is part of the command word on a
  // later line.
  const bad_case cases[] = {
      {"# setup\n\nwait 1\njump 3\nbogus", 4, "unknown command 'jump'"},
      {"down Shift", 1, "unknown key 'Shift'"},
      {"tap F13", 1, "unknown key"},
      {"up F0", 1, "unknown key"},
      {"down", 1, "needs one key"},
      {"down A B", 1, "what it types: a character code, none or scan, not 'B'"},
      {"down A 1 2", 1, "needs one key"},
      {"wait", 1, "wait needs"},
      {"wait -1", 1, "wait needs"},
      {"wait x", 1, "wait needs"},
      {"wait 5s", 1, "wait needs"},
      {"wait 1.", 1, "wait needs"},
      {"wait .5", 1, "wait needs"},
      {"wait 1.2345", 1, "wait needs"},
      {"wait 1.5ms", 1, "wait needs"},
      {"wait 1.-5", 1, "wait needs"},
      {"wait 6048000.001", 1, "more than a day"},
      {"down A 1114112", 1, "what it types"},
      {"down A some", 1, "what it types"},
      {"up A 65", 1, "needs one key"},
      {"down key0", 1, "unknown key"},
      {"down key128", 1, "unknown key"},
      {"char", 1, "char needs"},
      {"char -1", 1, "char needs"},
      {"char a", 1, "char needs"},
      {"idle 0", 1, "idle takes at most one number"},
      {"idle 6048001", 1, "idle takes at most one number, from 1 to 6048000 (a day of frames)"},
      {"idle 1000000001", 1, "idle takes at most one number"},
      {"idle x", 1, "idle takes at most one number"},
      {"idle 2 2", 1, "idle takes at most one number"},
      {"seed", 1, "seed needs"},
      {"seed 4294967296", 1, "seed needs"},
      {"seed 1\nseed 2", 2, "a second seed"},
      {"autorepeat on", 1, "autorepeat takes off"},
      {"wait ms", 1, "wait needs"},
      {"wait 3 4", 1, "wait needs"},
      {"wait 99999999999999999999999", 1, "wait needs"},
      {"wait 6048001", 1, "more than a day"},
      {"wait 86400001ms", 1, "more than a day"},
      {"code 0", 1, "1 to 255"},
      {"code 256", 1, "1 to 255"},
      {"code", 1, "1 to 255"},
      {"code 0x10", 1, "1 to 255"},
      {"shot", 1, "file name"},
      {"shot   # no name", 1, "file name"},
      {"type", 1, "text"},
      {"type ", 1, "text"},
      {"wait 1\ntype caf\xc3\xa9", 2, "no key types byte 195"},
      {"type a\x01", 1, "no key types byte 1"},
      {"state now", 1, "no argument"},
      // Bytes a terminal would not show are written out in the message.
      {std::string("wait 1\nja\0mp", 12), 2, "unknown command 'ja\\0mp'"},
      {"wait 1\n\xef\xbb\xbfwait 1", 2, "unknown command '\\xef\\xbb\\xbfwait'"},
      {"tap Sp\x1b[2Jace", 1, "unknown key 'Sp\\x1b[2Jace'"},
      {"wait 5\rtap Enter\r", 1, "carriage return inside the line: lines end with LF or CR LF"},
      {"wait 1\ntype " + std::string(5000, 'a'), 2, "line longer than 4096 bytes"},
      {"wait 1\nrecording\nend\n", 2, "recording belongs on the first line"},
      {"wait 1\nend\n", 2, "end closes a recording"},
      {"recording\nend\nend\n", 3, "a second end"},
      {"recording now\nend\n", 1, "recording takes no argument"},
      {"recording\nend 3\n", 2, "end takes no argument"},
      {"recording\nwait 5\njump\n", 3, "unknown command"},  // a whole line is read as ever
  };
  // A refused script must come back without steps, even where good input precedes the fault, such
  // as the c, a and f before byte 195.
  for (const bad_case& c : cases) {
    script_result r = parse_script(c.text);
    EXPECT_EQ(r.error_line, c.line) << c.text;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.text << ": " << r.error;
    EXPECT_TRUE(r.timeline.steps.empty()) << c.text;
  }
}

// A recording (its first line says so) is whole only with its end line;
// without it, it is read up to its last line that has a line end. Plain
// scripts keep a last line without one.
TEST(Script, ARecordingWithoutItsEndWasCut) {
  struct {
    const char* text;
    // 0 for a script that is whole, otherwise the number of the last line that was kept.
    int cut_after;
    // In the "wait 56.258" case the last line, "wait 5", may itself be the start of a longer
    // number. It is dropped, so the time stays at 56258. An end without its line end does not
    // count either.
    const char* timeline;
  } cases[] = {
      {"recording\nwait 1\ncode 5\nend\n", 0, "c5@1000 end@1000"},
      // After its end, a plain script's rules: a last line needs no line end.
      {"recording\r\nwait 1\r\nend\r\nstate\nwait 2", 0, "state@1000 end@3000"},
      {"\xef\xbb\xbfrecording\nend\n", 0, "end@0"},
      {"recording\nwait 1\ncode 5\n", 3, "c5@1000 end@1000"},
      {"recording\nwait 1\ncode 5\nen", 3, "c5@1000 end@1000"},
      {"recording\nwait 1\ncode 5\nend", 3, "c5@1000 end@1000"},
      {"recording\nwait 56.258\nwait 5", 2, "end@56258"},
      {"recording\ndown Enter\ndown E", 2, "d28/13@0 end@0"},
      {"recording", 1, "end@0"},
      {"wait 1\ncode 5", 0, "c5@1000 end@1000"},
  };
  // A cut recording is no error: error_line stays 0, and cut_after alone tells that the tail is
  // gone.
  for (const auto& c : cases) {
    script_result r = parse_script(c.text);
    EXPECT_EQ(r.error_line, 0) << c.text << ": " << r.error;
    EXPECT_EQ(r.timeline.cut_after, c.cut_after) << c.text;
    EXPECT_EQ(describe(r.timeline), c.timeline) << c.text;
  }
}

TEST(Script, KeyNamesGiveSetOneMakeCodesAndCharacters) {
  // Letters give their lower-case character whatever the case of the name, so "Q" yields 'q'. A
  // key with no character of its own gives -1. F11 and F12 do not follow on from F10: 68 is
  // followed by 87 and 88.
  struct {
    const char* name;
    int make;
    int ch;
  } cases[] = {
      {"Esc", 1, 27},    {"enter", 28, 13}, {"SPACE", 57, 32}, {"Backspace", 14, 8},
      {"Tab", 15, 9},    {"1", 2, '1'},     {"9", 10, '9'},    {"0", 11, '0'},
      {"Q", 16, 'q'},    {"p", 25, 'p'},    {"A", 30, 'a'},    {"L", 38, 'l'},
      {"z", 44, 'z'},    {"M", 50, 'm'},    {"F1", 59, -1},    {"f10", 68, -1},
      {"F11", 87, -1},   {"F12", 88, -1},   {"Up", 72, -1},    {"Left", 75, -1},
      {"Right", 77, -1}, {"Down", 80, -1},  {"Escape", 1, 27}, {"RETURN", 28, 13},
  };
  for (const auto& c : cases) {
    uint8_t make = 0;
    int ch = 0;
    ASSERT_TRUE(script_key(c.name, &make, &ch)) << c.name;
    EXPECT_EQ(make, c.make) << c.name;
    EXPECT_EQ(ch, c.ch) << c.name;
  }
  // Near misses: "Esca" lies between the valid names "Esc" and "Escape", so neither a prefix nor a
  // longer word may match.
  for (const char* name : {"", "Esca", ";", "AA", "ff", "F13", "Shift"}) {
    uint8_t make = 0;
    int ch = 0;
    EXPECT_FALSE(script_key(name, &make, &ch)) << name;
  }
}

TEST(Script, SettingsApplyToTheWholeScript) {
  // The seed stands after a wait and autorepeat after a tap, so a setting need not come first.
  // 4294967295 is the largest seed, and a script without one leaves it empty instead of 0.
  script_result r = parse_script("wait 5\nseed 4294967295\n");
  EXPECT_EQ(r.timeline.seed, 4294967295u);
  EXPECT_TRUE(r.timeline.autorepeat);
  r = parse_script("tap A\nautorepeat OFF");
  EXPECT_FALSE(r.timeline.seed.has_value());
  EXPECT_FALSE(r.timeline.autorepeat);
}

// Every make code has a name that reads back as that code: what a recording writes.
TEST(Script, EveryMakeCodeHasANameThatReadsBack) {
  // Codes stop at 127 because a release is sent as make + 128, which must still fit in a byte.
  for (int make = 1; make <= 127; ++make) {
    std::string name = script_key_name(static_cast<uint8_t>(make));
    uint8_t back = 0;
    int ch = 0;
    ASSERT_TRUE(script_key(name, &back, &ch)) << make << " " << name;
    EXPECT_EQ(back, make) << name;
  }
  // The round trip would also pass if each code were written as key and its number. These lines
  // require the short name where a key has one, "Esc" and not "Escape", and the numbered form for
  // 42.
  EXPECT_EQ(script_key_name(1), "Esc");
  EXPECT_EQ(script_key_name(30), "A");
  EXPECT_EQ(script_key_name(11), "0");
  EXPECT_EQ(script_key_name(88), "F12");
  EXPECT_EQ(script_key_name(42), "key42");
}

TEST(Script, CharactersMapToTheirUsKeys) {
  // Both characters of a key lead to the same code, as '-' and '_' do to 12; the lookup gives no
  // sign of Shift.
  const std::pair<char, int> cases[] = {
      {'!', 2},  {'@', 3},  {')', 11}, {'-', 12}, {'_', 12},  {'+', 13}, {'{', 26},
      {'}', 27}, {':', 39}, {'"', 40}, {'~', 41}, {'\\', 43}, {'|', 43}, {'<', 51},
      {'?', 53}, {'A', 30}, {'z', 44}, {' ', 57}, {'\t', 15}, {'5', 6},
  };
  for (auto [c, code] : cases) {
    uint8_t make = 0;
    ASSERT_TRUE(script_char_key(c, &make)) << c;
    EXPECT_EQ(make, code) << c;
  }
  // A newline has no key here, although the Enter key types 13. The message prints the character
  // as a number because most of these would not be readable.
  for (char c : {'\0', '\n', '\r', '\x7f', '\xe9'}) {
    uint8_t make = 0;
    EXPECT_FALSE(script_char_key(c, &make)) << int(c);
  }
}

}  // namespace
