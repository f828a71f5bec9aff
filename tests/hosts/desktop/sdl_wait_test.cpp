// The desktop host's waits on a clock the test moves: a key that comes in
// the middle of a delay reaches the game then, not when the delay ends.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "hosts/desktop/sdl_clock.h"
#include "hosts/desktop/sdl_input.h"
#include "platform/host.h"
#include "platform/setup.h"

namespace {

using clock_type = sdl_clock::clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// The fake clock, and the events SDL will have at given times.
clock_type::time_point fake_now{};
struct arrival {
  clock_type::time_point at;
  SDL_Event event;
};
std::deque<arrival> coming;
std::vector<int> asked_ms;  // each event wait's timeout

clock_type::time_point now() { return fake_now; }

int wait_event(SDL_Event* e, int ms) {
  asked_ms.push_back(ms);
  auto until = fake_now + milliseconds(ms);
  if (!coming.empty() && coming.front().at <= until) {
    fake_now = std::max(fake_now, coming.front().at);
    *e = coming.front().event;
    coming.pop_front();
    return 1;
  }
  fake_now = until;
  return 0;
}

void sleep_until(clock_type::time_point t) { fake_now = std::max(fake_now, t); }

const sdl_clock fake{now, wait_event, sleep_until};
auto no_wake = [] { return clock_type::time_point::max(); };

SDL_Event key(Uint32 type, SDL_Scancode s) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.keysym.scancode = s;
  return e;
}

// What the key sink received, and when.
struct delivery {
  int code;
  clock_type::duration at;
};
std::vector<delivery> delivered;
clock_type::time_point start{};
void record(uint8_t code) { delivered.push_back({code, fake_now - start}); }

// A delay of ms milliseconds as the host runs it: the events that have
// come are handled on each poll, the one an event wait brings at once.
void delay(int ms) {
  sdl_keys keys;
  auto poll = [&] {
    while (!coming.empty() && coming.front().at <= fake_now) {
      keys.handle(coming.front().event);
      coming.pop_front();
    }
  };
  wait_until(
      fake, fake_now + milliseconds(ms), true, poll, [&](const SDL_Event& e) { keys.handle(e); },
      [] { return plat_quit_requested(); }, no_wake);
}

class SdlWait : public ::testing::Test {
 protected:
  void SetUp() override {
    plat_reset();
    plat_set_key_sink(record);
    fake_now = clock_type::time_point{} + std::chrono::hours(1);
    start = fake_now;
    coming.clear();
    asked_ms.clear();
    delivered.clear();
  }
  void TearDown() override { plat_reset(); }
  void arrive(clock_type::duration after, SDL_Event e) { coming.push_back({start + after, e}); }
};

TEST_F(SdlWait, DelayDeliversKeysAsTheyCome) {
  arrive(milliseconds(0), key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));  // already waiting
  arrive(milliseconds(100), key(SDL_KEYUP, SDL_SCANCODE_SPACE));
  arrive(milliseconds(237), key(SDL_KEYDOWN, SDL_SCANCODE_UP));
  // During the last two milliseconds, slept to the exact end.
  arrive(microseconds(499500), key(SDL_KEYUP, SDL_SCANCODE_UP));
  delay(500);

  ASSERT_EQ(delivered.size(), 4u);
  const struct {
    int code;
    clock_type::duration at;
  } want[] = {{57, milliseconds(0)},
              {185, milliseconds(100)},
              {72, milliseconds(237)},
              {200, milliseconds(500)}};
  for (size_t i = 0; i < delivered.size(); ++i) {
    EXPECT_EQ(delivered[i].code, want[i].code) << i;
    EXPECT_EQ(delivered[i].at, want[i].at) << i;
  }
  EXPECT_EQ(fake_now - start, milliseconds(500)) << "the delay ends on time, not later";
  for (int ms : asked_ms) EXPECT_LE(ms, 20) << "a signal would wait this long to be seen";
}

TEST_F(SdlWait, ARequestToCloseEndsTheDelay) {
  arrive(milliseconds(30), SDL_Event{SDL_QUIT});
  wait_until(
      fake, fake_now + milliseconds(1000), true, [] {},
      [](const SDL_Event& e) {
        if (e.type == SDL_QUIT) plat_request_quit();
      },
      [] { return plat_quit_requested(); }, no_wake);
  EXPECT_EQ(fake_now - start, milliseconds(30));
}

// A frame's wait sleeps, without waiting for events, and looks at them
// once at its end: keys that come meanwhile reach the game then, all of
// them, in their order; something of the host's own due meanwhile (a held
// pad direction's repeat) is polled for at its moment.
TEST_F(SdlWait, AFrameSleepsAndLooksOnceAtTheEnd) {
  sdl_keys keys;
  std::vector<clock_type::duration> polls;
  clock_type::time_point due = clock_type::time_point::max();
  auto poll = [&] {
    polls.push_back(fake_now - start);
    if (fake_now >= due) due = clock_type::time_point::max();  // the repeat is taken care of
    while (!coming.empty() && coming.front().at <= fake_now) {
      keys.handle(coming.front().event);
      coming.pop_front();
    }
  };
  auto frame = [&](clock_type::duration until) {
    polls.clear();
    wait_frame(
        fake, start + until, poll, [] { return plat_quit_requested(); }, [&] { return due; });
  };
  frame(microseconds(12500));
  EXPECT_EQ(polls, std::vector<clock_type::duration>{microseconds(12500)});
  EXPECT_EQ(fake_now - start, microseconds(12500)) << "to the exact moment";

  arrive(milliseconds(17), key(SDL_KEYDOWN, SDL_SCANCODE_DOWN));
  arrive(microseconds(26800), key(SDL_KEYUP, SDL_SCANCODE_DOWN));
  due = start + milliseconds(20);
  frame(microseconds(27000));
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].code, 80);
  EXPECT_EQ(delivered[0].at, milliseconds(20)) << "seen by the poll for the repeat";
  EXPECT_EQ(delivered[1].code, 208);
  EXPECT_EQ(delivered[1].at, microseconds(27000)) << "seen by the look at the end";
  EXPECT_EQ(polls, (std::vector<clock_type::duration>{milliseconds(20), microseconds(27000)}));
  EXPECT_TRUE(asked_ms.empty()) << "no wait for events";
}

// Before SDL is up there are no events to wait on: plain sleeps, each
// short enough for a signal to be seen.
TEST_F(SdlWait, WithoutEventsSleepsInSlices) {
  std::vector<clock_type::duration> polls;
  wait_until(
      fake, fake_now + milliseconds(50), false, [&] { polls.push_back(fake_now - start); },
      [](const SDL_Event&) { FAIL() << "no events without SDL"; }, [] { return false; }, no_wake);
  EXPECT_EQ(polls, (std::vector<clock_type::duration>{milliseconds(0), milliseconds(20),
                                                      milliseconds(40), milliseconds(50)}));
  EXPECT_TRUE(asked_ms.empty());
}

// Something of the host's own due at a given time (a held pad direction's
// repeat) is polled for then, not at the end of the wait.
TEST_F(SdlWait, WakesWhenTheHostHasSomethingDue) {
  const clock_type::time_point due = start + milliseconds(55);
  std::vector<clock_type::duration> late;  // how late each poll after `due` came
  bool handled = false;
  wait_until(
      fake, start + milliseconds(200), true,
      [&] {
        if (!handled && fake_now >= due) {
          late.push_back(fake_now - due);
          handled = true;
        }
      },
      [](const SDL_Event&) {}, [] { return false; },
      [&] { return handled ? clock_type::time_point::max() : due; });
  EXPECT_EQ(late, (std::vector<clock_type::duration>{clock_type::duration::zero()}));
  EXPECT_EQ(fake_now - start, milliseconds(200));
}

}  // namespace
