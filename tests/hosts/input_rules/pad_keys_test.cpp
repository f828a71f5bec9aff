// What a pad's controls make of the keys, on a clock the test moves: one key
// for several controls, the stick's dead zone and hysteresis, the repeat of
// the last direction pressed, and pads that come and go.
#include "hosts/input_rules/pad_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using clock_type = pad_keys::clock;
using std::chrono::milliseconds;

// Indexed by the pad_key's integer value in run(), so the order here must follow the enum. An
// added key without a name would leave a null entry, which must not be appended to a std::string.
const char* const names[pad_key_count] = {"up", "down", "left", "right", "space", "enter", "esc"};

// run() reads only the fields an operation needs: tick takes ms alone, plug and unplug take pad,
// away takes value. The times given to unplug and away in the tables never reach pad_keys; they
// only place the step for the reader.
enum op { press, release, move_x, move_y, tick, plug, unplug, away };
// One step at `ms`: a button of pad `pad` (value: the pad_button), the
// stick's position along one axis (value), a tick, a pad coming or going,
// or the window going away (value 1) and coming back (0).
struct step {
  op what;
  int pad;
  // For the stick this is the raw position, where negative y is up and negative x is left.
  int value;
  // Counted from the clock's epoch, not from the previous step: a press at 100 followed by a
  // release at 200 lies 100 ms apart.
  int ms;
};

// Plain ints, so that a step's value can hold either a button or a stick position; run() casts
// them back.
constexpr int a = static_cast<int>(pad_button::a), b = static_cast<int>(pad_button::b),
              back = static_cast<int>(pad_button::back),
              start = static_cast<int>(pad_button::start),
              up = static_cast<int>(pad_button::dpad_up),
              right = static_cast<int>(pad_button::dpad_right);

// Runs the steps with pads 1 and 2 plugged in; the keys made ("+right")
// and broken ("-right"), in order.
std::vector<std::string> run(const std::vector<step>& steps) {
  // Declared before keys, because the callback appends to it by reference and it has to outlive
  // the callback.
  std::vector<std::string> got;
  pad_keys keys([&](pad_key k, bool pressed) {
    std::string event = pressed ? "+" : "-";
    // A repeat also arrives with pressed set, so it shows as another "+" with no "-" between.
    got.push_back(event += names[static_cast<int>(k)]);
  });
  keys.add(1);
  keys.add(2);
  for (const step& s : steps) {
    clock_type::time_point t{milliseconds(s.ms)};
    switch (s.what) {
      case press:
      case release:
        keys.button(s.pad, static_cast<pad_button>(s.value), s.what == press, t);
        break;
      case move_x:
      case move_y:
        // One axis is reported at a time, so pad_keys has to remember the other. After move_x
        // 30000 and move_y -31000 the stick is judged at (30000, -31000); move_x 20000 then makes
        // it (20000, -31000), and up leads by enough to take over.
        keys.stick(s.pad, s.what == move_y, s.value, t);
        break;
      case tick:
        keys.tick(t);
        break;
      case plug:
        keys.add(s.pad);
        break;
      case unplug:
        keys.remove(s.pad);
        break;
      case away:
        keys.set_away(s.value != 0);
        break;
    }
  }
  // A key still held after the last step adds no break here, so a case may end on a press and
  // expect just "+space".
  return got;
}

// A key is made by the first control that holds it and broken when the last one lets go. In the
// unplugging case pad 1 holds right, up and space while pad 2 holds right too: removing pad 1
// breaks space and up, and right stays down until pad 2 releases it. No step ticks, so no repeats
// mix in.
TEST(PadKeys, ControlsMakeAndBreakTheirKeys) {
  const struct {
    const char* what;
    std::vector<step> steps;
    std::vector<std::string> keys;
  } cases[] = {
      {"A is Space", {{press, 1, a, 0}, {release, 1, a, 0}}, {"+space", "-space"}},
      {"Start is Enter", {{press, 1, start, 0}, {release, 1, start, 0}}, {"+enter", "-enter"}},
      {"B and Back are one Esc",
       {{press, 1, b, 0}, {press, 1, back, 0}, {release, 1, b, 0}, {release, 1, back, 0}},
       {"+esc", "-esc"}},
      {"d-pad and stick on one arrow",
       {{press, 1, up, 0}, {move_y, 1, -30000, 0}, {release, 1, up, 0}, {move_y, 1, 0, 0}},
       {"+up", "-up"}},
      {"two pads on one key",
       {{press, 1, a, 0}, {press, 2, a, 0}, {release, 1, a, 0}, {release, 2, a, 0}},
       {"+space", "-space"}},
      {"a pressed button pressed again", {{press, 1, a, 0}, {press, 1, a, 0}}, {"+space"}},
      {"a release without a press", {{release, 1, a, 0}}, {}},
      {"a pad not plugged in", {{press, 7, a, 0}, {move_x, 7, 30000, 0}}, {}},
      {"a pad unplugged lets go of what it alone held",
       {{press, 1, right, 0},
        {move_y, 1, -30000, 0},
        {press, 1, a, 0},
        {press, 2, right, 0},
        {unplug, 1, 0, 0},
        {release, 2, right, 0}},
       {"+right", "+up", "+space", "-space", "-up", "-right"}},
      {"a pad plugged in again starts with nothing held",
       {{press, 1, a, 0}, {unplug, 1, 0, 0}, {plug, 1, 0, 0}, {release, 1, a, 0}},
       {"+space", "-space"}},
      {"the stick turns: the old direction's break comes first",
       {{move_x, 1, 30000, 0},
        {move_y, 1, -31000, 0},  // leads by less than the margin: still right
        {move_x, 1, 20000, 0},   // now by more
        {move_x, 1, 0, 0},
        {move_y, 1, -12000, 0},  // on the way back, past the point of letting go
        {move_y, 1, -10000, 0}},
       {"+right", "-right", "+up", "-up"}},
      {"the stick flicked from one side to the other",
       {{move_x, 1, -30000, 0}, {move_x, 1, 30000, 0}, {move_x, 1, 0, 0}},
       {"+left", "-left", "+right", "-right"}},
      {"the stick within its dead zone", {{move_x, 1, 15999, 0}, {move_y, 1, -15999, 0}}, {}},
      {"the window away: everything let go, nothing pressed meanwhile counts",
       {{press, 1, right, 0},
        {press, 2, a, 0},
        {away, 0, 1, 0},
        {press, 1, start, 0},
        {release, 1, right, 0},
        {away, 0, 0, 0},
        {release, 1, start, 0},
        {press, 1, start, 0}},
       {"+right", "+space", "-right", "-space", "+enter"}},
      {"the stick followed while away",
       {{move_x, 1, 30000, 0},
        {away, 0, 1, 0},
        {move_y, 1, 100, 0},
        {away, 0, 0, 0},
        {move_y, 1, 0, 0}},
       {"+right", "-right", "+right"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole list is compared, so a surplus event or a changed order of breaks fails as well.
    // Each case gets its own pad_keys, and nothing held carries over.
    EXPECT_EQ(run(c.steps), c.keys);
  }
}

// Repeats fall due 500 ms after the press and then at 533, 566 and so on, however late tick is
// called. A tick at 700 gives one repeat instead of the seven that were due, and the next is at
// 500 + 7 * 33 = 731, which is why 730 gives nothing. A second control on an arrow already down
// leaves the first due time alone.
TEST(PadKeys, TheLastDirectionPressedRepeatsAtTheKeyboardsRate) {
  const struct {
    const char* what;
    std::vector<step> steps;
    std::vector<std::string> keys;
  } cases[] = {
      {"after 500 ms, then every 33 ms, until let go",
       {{press, 1, right, 0},
        {tick, 0, 0, 499},
        {tick, 0, 0, 500},
        {tick, 0, 0, 532},
        {tick, 0, 0, 533},
        {release, 1, right, 540},
        {tick, 0, 0, 1000}},
       {"+right", "+right", "+right", "-right"}},
      {"a late call: one repeat, the schedule kept",
       {{press, 1, right, 0}, {tick, 0, 0, 700}, {tick, 0, 0, 730}, {tick, 0, 0, 731}},
       {"+right", "+right", "+right"}},
      {"the stick repeats", {{move_x, 1, -30000, 0}, {tick, 0, 0, 500}}, {"+left", "+left"}},
      {"buttons do not repeat", {{press, 1, a, 0}, {tick, 0, 0, 1000}}, {"+space"}},
      {"a button pressed ends the direction's repeat",
       {{press, 1, right, 0}, {press, 1, a, 100}, {release, 1, a, 200}, {tick, 0, 0, 1000}},
       {"+right", "+space", "-space"}},
      {"letting go of an earlier direction keeps the repeat",
       {{press, 1, right, 0}, {press, 1, up, 100}, {release, 1, right, 200}, {tick, 0, 0, 600}},
       {"+right", "+up", "-right", "+up"}},
      {"the same arrow from a second control does not restart it",
       {{press, 1, up, 0}, {move_y, 1, -30000, 400}, {tick, 0, 0, 500}},
       {"+up", "+up"}},
      {"no repeat once the window is away",
       {{press, 1, right, 0}, {away, 0, 1, 100}, {tick, 0, 0, 600}},
       {"+right", "-right"}},
      {"an unplugged pad's direction stops",
       {{press, 1, right, 0}, {unplug, 1, 0, 100}, {tick, 0, 0, 600}},
       {"+right", "-right"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.steps), c.keys);
  }
}

// The host sleeps until next_repeat: it must name the repeat's time, and
// nothing while no direction is held.
TEST(PadKeys, NextRepeatIsWhenTickHasOne) {
  pad_keys keys([](pad_key, bool) {});
  // Buttons of a pad that was not added are ignored, so this has to come first.
  keys.add(1);
  // max() stands for no repeat pending.
  EXPECT_EQ(keys.next_repeat(), clock_type::time_point::max());
  keys.button(1, pad_button::dpad_down, true, clock_type::time_point{milliseconds(10)});
  // The press at 10 plus the 500 ms delay.
  EXPECT_EQ(keys.next_repeat(), clock_type::time_point{milliseconds(510)});
  keys.tick(clock_type::time_point{milliseconds(510)});
  // One interval of 33 ms after the repeat just given at 510.
  EXPECT_EQ(keys.next_repeat(), clock_type::time_point{milliseconds(543)});
  // Released before the repeat due at 543, which must be dropped with it.
  keys.button(1, pad_button::dpad_down, false, clock_type::time_point{milliseconds(520)});
  EXPECT_EQ(keys.next_repeat(), clock_type::time_point::max());
}

// With no direction held, the larger axis must reach engage, and x wins a tie. A held direction
// survives down to let_go, unless the other axis leads by more than turn_margin: a lead of exactly
// the margin keeps right, one more turns to up. Once a direction is let go, the position is judged
// afresh in the same call, so right can become down without a step in between.
TEST(PadStick, DeadZoneAndHysteresis) {
  using k = pad_key;
  const struct {
    // Empty means that no direction was held before.
    std::optional<pad_key> was;
    int x, y;
    std::optional<pad_key> now;
  } cases[] = {
      {{}, 0, 0, {}},
      {{}, pad_stick::engage - 1, 0, {}},
      {{}, pad_stick::engage, 0, k::right},
      {{}, -32768, 0, k::left},
      {{}, 0, -pad_stick::engage, k::up},
      {{}, 0, 32767, k::down},
      {{}, 20000, -20001, k::up},  // the dominant axis
      {{}, 20000, 20000, k::right},
      {k::right, pad_stick::let_go, 0, k::right},
      {k::right, pad_stick::let_go - 1, 0, {}},
      {k::right, pad_stick::let_go - 1, 30000, k::down},
      {k::right, 20000, 20000 + pad_stick::turn_margin, k::right},
      {k::right, 20000, -20001 - pad_stick::turn_margin, k::up},
      {k::up, 30000, -20000, k::right},
      {k::up, -30000, 0, k::left},  // let go of up altogether
  };
  for (const auto& c : cases) {
    // These cases have no names, so the position identifies a failing one.
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(pad_stick::direction(c.was, c.x, c.y), c.now);
  }
}

TEST(PadKeys, AsManyPadsAsItHasRoomFor) {
  pad_keys keys([](pad_key, bool) {});
  for (int id = 0; id < pad_keys::max_pads; ++id) EXPECT_TRUE(keys.add(id));
  // With all places taken, a known id must still be accepted, so it cannot be treated as a new pad
  // needing room.
  EXPECT_TRUE(keys.add(3)) << "a pad announced twice";
  EXPECT_FALSE(keys.add(100));
  // Removing a pad frees its place, which lets the id refused just before come in.
  keys.remove(0);
  EXPECT_TRUE(keys.add(100));
  EXPECT_FALSE(keys.add(-1));
}

}  // namespace
