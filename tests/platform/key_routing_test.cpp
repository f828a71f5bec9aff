// Key events from a host reach the key sink as scan codes, or the console
// input as characters while no sink is installed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host.h"
#include "platform/setup.h"

namespace {

// Global because the sink is a plain function without a context argument. Stored as int, so a
// release code such as 185 (57 + 128) compares as a positive number.
std::vector<int> sunk;
void sink(uint8_t code) { sunk.push_back(code); }

// Empties the console queue. A key without a character arrives as two entries, 0 and then its make
// code: 72 gives {0, 72}.
std::vector<int> drain_chars() {
  std::vector<int> out;
  while (plat_has_char()) out.push_back(plat_getch());
  return out;
}

TEST(KeyRouting, ScanCodesWithASinkCharactersWithout) {
  struct {
    const char* what;
    bool with_sink;
    uint8_t make;
    bool pressed;
    int ch;
    std::vector<int> codes, chars;
    bool delivered;
  } cases[] = {
      {"a press gives the make code", true, 57, true, ' ', {57}, {}, true},
      {"a release gives make + 128", true, 57, false, ' ', {185}, {}, true},
      {"an arrow's release", true, 75, false, -1, {203}, {}, true},
      {"a key the PC lacks reaches no sink", true, 0, true, 'x', {}, {}, false},
      {"a typed character", false, 30, true, 'A', {}, {'A'}, true},
      {"a key without a character", false, 72, true, -1, {}, {0, 72}, true},
      {"text without a PC key", false, 0, true, 'e', {}, {'e'}, true},
      {"a release types nothing", false, 30, false, 'a', {}, {}, false},
      {"a key whose text comes apart", false, 30, true, key_types_nothing, {}, {}, false},
      {"which the sink still gets", true, 30, true, key_types_nothing, {30}, {}, true},
      {"nothing at all", false, 0, true, -1, {}, {}, false},
  };
  // The sink is installed for the rows that want one and removed before the queue is read, so
  // those rows also show that the press left no character behind. Clearing sunk keeps one row's
  // codes out of the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plat_reset();
    sunk.clear();
    if (c.with_sink) plat_set_key_sink(sink);
    EXPECT_EQ(plat_key_event(c.make, c.pressed, c.ch), c.delivered);
    EXPECT_EQ(sunk, c.codes);
    plat_set_key_sink(nullptr);
    EXPECT_EQ(drain_chars(), c.chars);
  }
  // Leaves no state from the last row to later tests.
  plat_reset();
}

}  // namespace
