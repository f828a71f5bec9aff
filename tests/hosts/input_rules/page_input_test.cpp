// The page's input made into the game's key events by the desktop's rules,
// on a clock the test moves: quick taps kept whole, touch buttons that
// repeat as held keys, gamepads in the browser's standard mapping; and the
// page's own copies of the numbers it shares with the program.
#include "hosts/input_rules/page_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "os/browser/page.h"
#include "support/delivered_keys.h"

namespace {

using delivered::deliver;
using delivered::got;
using delivered::raw;
using delivered::take;
using delivered::takes_codes;

page_input::clock::time_point at(int ms) { return page_input::at_ms(ms); }

struct PageInput : ::testing::Test {
  PageInput() {
    got.clear();
    raw = true;
  }
  page_input in{deliver, takes_codes};
};

constexpr int up = static_cast<int>(touch_button::up);
constexpr int down = static_cast<int>(touch_button::down);
constexpr int eat = static_cast<int>(touch_button::eat);
constexpr uint32_t pad_a = 1u << 0, pad_b = 1u << 1, pad_back = 1u << 8, pad_start = 1u << 9,
                   pad_down = 1u << 13, pad_y = 1u << 3;

TEST_F(PageInput, QuickTapsWaitForTheGameToLook) {
  // A key, a touch and a pad button each pressed and released before the
  // game has looked: only the presses reach it, the releases after a look.
  in.key(80, true, -1);
  in.key(80, false, -1);
  EXPECT_EQ(take(), "+80");
  in.looked();
  in.release_held();
  EXPECT_EQ(take(), "-80");

  in.touch(down, true, at(0));
  in.touch(down, false, at(0));
  in.pad(0, pad_down, 0, 0, at(0));
  in.pad(0, 0, 0, 0, at(0));
  EXPECT_EQ(take(), "+80 -80 +80") << "the second press delivers the first release";
  in.looked();
  in.release_held();
  EXPECT_EQ(take(), "-80");
  uint32_t delivered = in.delivered();
  in.release_held();
  EXPECT_EQ(in.delivered(), delivered) << "each release goes once";

  // Held past a look, a release goes at once.
  in.touch(eat, true, at(0));
  in.looked();
  in.touch(eat, false, at(10));
  EXPECT_EQ(take(), "+57'32 -57");
}

TEST_F(PageInput, AHeldTouchButtonRepeatsAsAHeldKey) {
  in.touch(down, true, at(1000));
  EXPECT_EQ(in.next_repeat(), at(1500));
  in.tick(at(1499));
  EXPECT_EQ(take(), "+80");
  in.tick(at(1500));
  in.tick(at(1533));
  EXPECT_EQ(take(), "+80 +80");
  // A late tick gives one repeat, and the next stays on the schedule.
  in.tick(at(1700));
  EXPECT_EQ(take(), "+80");
  EXPECT_EQ(in.next_repeat(), at(1731));
  // The button pressed last repeats; letting go of another changes nothing.
  in.looked();
  in.touch(up, true, at(1710));
  in.touch(down, false, at(1720));
  in.tick(at(2210));
  EXPECT_EQ(take(), "+72 -80 +72");
  in.looked();
  in.touch(up, false, at(2220));
  EXPECT_EQ(in.next_repeat(), page_input::clock::time_point::max());
  in.tick(at(5000));
  EXPECT_EQ(take(), "-72");
  // A button the page does not have, a second press, a release of nothing.
  in.touch(touch_button_count, true, at(0));
  in.touch(-1, true, at(0));
  in.touch(up, false, at(0));
  EXPECT_EQ(take(), "");
}

TEST_F(PageInput, TouchButtonsTypeWhatTheirKeysType) {
  raw = false;  // a name entry
  const char* const want[touch_button_count] = {"+72 -72",    "+80 -80",    "+75 -75", "+77 -77",
                                                "+57'32 -57", "+28'13 -28", "+1'27 -1"};
  for (int b = 0; b < touch_button_count; ++b) {
    in.touch(b, true, at(0));
    in.touch(b, false, at(0));
    EXPECT_EQ(take(), want[b]) << touch_button_names[b];
  }
}

TEST_F(PageInput, PadsInTheStandardMapping) {
  const struct {
    const char* what;
    uint32_t buttons;
    const char* keys;
  } cases[] = {
      {"A is Space, ending a name as Enter does", pad_a, "+57'13 -57"},
      {"B is Esc", pad_b, "+1'27 -1"},
      {"Back is Esc", pad_back, "+1'27 -1"},
      {"Start is Enter", pad_start, "+28'13 -28"},
      {"the d-pad's down", pad_down, "+80 -80"},
      {"Y does nothing", pad_y, ""},
      {"B and Back hold one Esc", pad_b | pad_back, "+1'27 -1"},
  };
  for (const auto& c : cases) {
    in.pad(0, c.buttons, 0, 0, at(0));
    in.looked();
    in.pad(0, 0, 0, 0, at(0));
    EXPECT_EQ(take(), c.keys) << c.what;
  }
  // The same state again is no new press.
  in.pad(1, pad_start, 0, 0, at(0));
  in.pad(1, pad_start, 0, 0, at(0));
  EXPECT_EQ(take(), "+28'13");
  // Gone, the pad lets go of its keys; its index may come again.
  in.looked();
  in.pad_gone(1);
  in.pad_gone(1);
  in.pad(1, pad_start, 0, 0, at(0));
  EXPECT_EQ(take(), "-28 +28'13");
}

TEST_F(PageInput, APadsStickHoldsAndRepeatsADirection) {
  in.pad(0, 0, 0.9, 0, at(0));
  in.looked();
  EXPECT_EQ(take(), "+77");
  // Within the stick's hysteresis it keeps pointing; past it, it lets go.
  in.pad(0, 0, 0.4, 0.1, at(100));
  in.tick(at(500));
  in.tick(at(533));
  EXPECT_EQ(take(), "+77 +77");
  in.pad(0, 0, 0.3, 0, at(540));
  EXPECT_EQ(take(), "-77");
  // Down the page's y axis is down; values outside -1..1 or none are no fault.
  in.pad(0, 0, 0, 7.5, at(600));
  in.looked();
  in.pad(0, 0, 0, std::nan(""), at(610));
  EXPECT_EQ(take(), "+80 -80");
}

TEST_F(PageInput, AwayEverythingIsLetGo) {
  in.touch(up, true, at(0));
  in.key(28, true, 13);
  in.key(28, false, -1);
  in.pad(0, pad_start | pad_down, 0, 0, at(0));
  EXPECT_EQ(take(), "+72 +28'13 -28 +28'13 +80");
  in.set_away(true);
  std::string away = take();
  for (const char* k : {"-72", "-28", "-80"})
    EXPECT_NE(away.find(k), std::string::npos) << k << " let go: " << away;
  EXPECT_EQ(in.next_repeat(), page_input::clock::time_point::max());
  // What is pressed meanwhile does not count, nor after it while held.
  in.touch(eat, true, at(10));
  in.pad(0, pad_start | pad_a, 0, 0, at(10));
  in.set_away(false);
  in.pad(0, pad_start | pad_a | pad_b, 0, 0, at(20));
  EXPECT_EQ(take(), "+1'27") << "only B, pressed after coming back";
  in.pad(0, 0, 0, 0, at(30));
  in.pad(0, pad_a, 0, 0, at(40));
  EXPECT_EQ(take(), "-1 +57'13");
}

// The lines of a page file between `name begin` and `name end`.
std::string page_lines(const std::string& file, const std::string& name) {
  std::ifstream in(std::string(GULP_SOURCE_DIR) + "/web/js/" + file);
  std::stringstream text;
  text << in.rdbuf();
  std::string js = text.str();
  size_t begin = js.find(name + " begin");
  size_t end = js.find(name + " end");
  if (begin == std::string::npos || end == std::string::npos || end < begin) return {};
  return js.substr(begin, end - begin);
}

TEST(PageFiles, TouchButtonsInTheProgramsOrder) {
  std::string list = page_lines("touch.js", "touch-buttons");
  std::vector<std::string> names;
  std::regex name(R"('(\w+)')");
  for (std::sregex_iterator it(list.begin(), list.end(), name), last; it != last; ++it)
    names.push_back((*it)[1]);
  ASSERT_EQ(names.size(), static_cast<size_t>(touch_button_count)) << "touch.js: " << list;
  for (int b = 0; b < touch_button_count; ++b) EXPECT_EQ(names[b], touch_button_names[b]);
}

TEST(PageFiles, EventKindsNumberedAsTheProgramNumbersThem) {
  std::string kinds = page_lines("queue.js", "page-event-kinds");
  const struct {
    const char* name;
    int kind;
  } want[] = {{"key", page_event_key},
              {"touch", page_event_touch},
              {"pad", page_event_pad},
              {"padGone", page_event_pad_gone}};
  for (const auto& k : want) {
    std::smatch m;
    std::regex pair(std::string(R"(\b)") + k.name + R"(\s*:\s*(\d+))");
    ASSERT_TRUE(std::regex_search(kinds, m, pair)) << k.name << " missing in queue.js: " << kinds;
    EXPECT_EQ(std::stoi(m[1]), k.kind) << k.name;
  }
}

}  // namespace
