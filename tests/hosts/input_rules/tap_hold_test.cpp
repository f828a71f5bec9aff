// Quick taps held together for the game: which releases wait for the game
// to look, and in what order everything reaches it.
#include "hosts/input_rules/tap_hold.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/delivered_keys.h"

namespace {

using delivered::deliver;
using delivered::got;
using delivered::raw;
using delivered::takes_codes;

// Runs the steps: "+N" press of make code N, "-N" its release, "look" the
// game looking, "flush" the held releases delivered, "chars" and "codes"
// the game reading characters or codes from then on. What was delivered,
// in order.
std::string run(const std::string& steps) {
  got.clear();
  raw = true;
  tap_hold taps(deliver, takes_codes);
  std::istringstream in(steps);
  for (std::string s; in >> s;) {
    if (s == "look") {
      taps.looked();
    } else if (s == "flush") {
      got += "| ";
      taps.release_all();
    } else if (s == "chars" || s == "codes") {
      raw = s == "codes";
    } else {
      int make = std::stoi(s.substr(1));
      taps.event(static_cast<uint8_t>(make), s[0] == '+', make == 0 ? 'a' : -1);
    }
  }
  if (!got.empty()) got.pop_back();
  return got;
}

TEST(TapHold, ReleasesWaitForTheGameToLook) {
  const struct {
    const char* what;
    const char* steps;
    const char* delivered;
  } cases[] = {
      {"a tap between two looks", "+80 -80 look flush", "+80 | -80"},
      {"a held key", "+80 look -80", "+80 -80"},
      {"a held key's repeats", "+80 look +80 +80 -80", "+80 +80 +80 -80"},
      {"a second press of the key goes after its release", "+28 -28 +28 -28 look flush",
       "+28 -28 +28 | -28"},
      {"another key's press goes after it", "+72 -72 +80 look -80", "+72 -72 +80 -80"},
      {"two taps in one frame, released in order", "+72 +80 -80 -72 look flush",
       "+72 +80 | -80 -72"},
      {"a release with nothing pressed", "-80", "-80"},
      {"a key the PC lacked", "+0 -0", "+0'97 -0"},
      {"typing: nothing waits", "chars +30 -30", "+30 -30"},
      {"pressed while typing, released once codes count", "chars +28 codes -28", "+28 -28"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.steps), c.delivered);
  }
}

TEST(TapHold, FlushSaysWhatReachedTheGame) {
  got.clear();
  raw = true;
  tap_hold taps(deliver, takes_codes);
  taps.event(72, true, -1);
  taps.event(80, true, -1);
  taps.event(72, false, -1);
  EXPECT_FALSE(taps.event(80, false, -1)) << "held back";
  EXPECT_EQ(taps.release_all(), 2);
  EXPECT_EQ(taps.release_all(), 0) << "each release goes once";
  // A sink that takes nothing (the game now reads characters) counts none.
  taps.event(28, true, -1);
  taps.event(28, false, -1);
  raw = false;
  EXPECT_EQ(taps.release_all(), 0);
  EXPECT_EQ(got, "+72 +80 -72 -80 +28 -28 ");
}

}  // namespace
