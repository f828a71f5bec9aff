// A session recorded from a host, then replayed on the headless host: each
// key event must reach the platform with the same arguments inside the same
// call, and the replay must ask to close in the same call as the session did.
#include "hosts/script/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/script/script.h"
#include "platform/pc/video.h"
#include "platform/setup.h"

namespace {

enum class call { present, delay, wait_event, wait_char };

struct event {
  uint8_t make;  // a raw byte's value
  bool pressed;
  int ch;
  bool raw = false;  // a raw byte for the key sink (plat_deliver_key)
};

// One call into the host: what the session's host delivered during it and
// how long it took there.
struct planned_call {
  call kind;
  int ms;  // delay's argument
  std::vector<event> events;
  int64_t took = 0;  // ticks
  bool sink = true;  // a key sink is installed during the call
};

// A logged arrival: (call index, make, pressed, ch), ch 0 for a release,
// whose character means nothing, and raw_ch for a raw byte.
using arrival = std::tuple<int, int, bool, int>;
constexpr int raw_ch = 1000;

int64_t fake_now = 0;
int current_call = 0;
std::vector<arrival> log;

void no_sink(uint8_t) {}

void log_event(void*, uint8_t make, bool pressed, int ch) {
  log.emplace_back(current_call, make, pressed, pressed ? ch : 0);
}
void log_raw(void*, uint8_t code) { log.emplace_back(current_call, code, true, raw_ch); }

// The session's host: delivers the planned events and lets the fake clock run.
struct session_host : host {
  std::deque<planned_call> plan;
  int quit_in = -1;  // the call during which the window is closed
  int calls = 0;

  bool open_display() override { return true; }
  void close_display() override {}
  void run() {
    planned_call c = plan.front();
    plan.pop_front();
    for (const event& e : c.events) {
      if (e.raw) {
        log.emplace_back(current_call, e.make, true, raw_ch);
        plat_deliver_key(e.make);
      } else {
        log.emplace_back(current_call, e.make, e.pressed, e.pressed ? e.ch : 0);
        plat_key_event(e.make, e.pressed, e.ch);
      }
    }
    fake_now += c.took;
    if (calls++ == quit_in) plat_request_quit();
  }
  void present(frame_view) override { run(); }
  void delay(int) override { run(); }
  void wait_event() override { run(); }
  void wait_char() override { run(); }
};

// Makes the calls of the plan on h, with the plan's key sink, up to the one
// after which closing is asked for (the platform throws at the next), and
// returns that one's index (-1: never).
int make_calls(host* h, const std::vector<planned_call>& plan) {
  std::vector<uint8_t> frame(frame_size, 0);
  for (current_call = 0; current_call < static_cast<int>(plan.size()); ++current_call) {
    const planned_call& c = plan[static_cast<size_t>(current_call)];
    plat_set_key_sink(c.sink ? no_sink : nullptr);
    switch (c.kind) {
      case call::present:
        h->present(frame_view(frame));
        break;
      case call::delay:
        h->delay(c.ms);
        break;
      case call::wait_event:
        h->wait_event();
        break;
      case call::wait_char:
        h->wait_char();
        break;
    }
    while (plat_has_char()) plat_getch();
    if (plat_quit_requested()) return current_call;
  }
  return -1;
}

constexpr int64_t ms = ticks_per_ms;
const event enter_down{28, true, 13}, enter_up{28, false, 13}, up_down{72, true, -1},
    up_up{72, false, -1}, space_down{57, true, key_types_nothing},
    a_down{30, true, key_types_nothing}, a_text{0, true, 'A'},
    shift_down{42, true, key_types_nothing}, shift_up{42, false, -1}, esc_down{1, true, 27},
    esc_up{1, false, 27}, pause1{225, true, -1, true}, pause2{29, true, -1, true};

// Presents, delays and both waits, with events in each and waits that end
// empty-handed, held keys repeating by the session's own rhythm, text typed
// with Shift and a wait for a character of more than a day.
const std::vector<planned_call> session = {
    {call::present, 0, {}, 14 * ms},
    {call::present, 0, {enter_down}, 14 * ms},
    {call::present, 0, {enter_up, up_down}, 3 * ms},
    {call::delay, 300, {up_down, up_down}, 300 * ms},
    {call::present, 0, {up_down, up_up}, 14 * ms},
    {call::wait_event, 0, {}, 50 * ms},
    {call::wait_event, 0, {}, 50 * ms},
    {call::wait_event, 0, {space_down}, 7 * ms},
    {call::present, 0, {pause1, pause2}, 0},
    {call::wait_event, 0, {a_text}, 0},  // text the key sink never gets: the wait goes on
    {call::present, 0, {shift_down}, 14 * ms, false},
    {call::wait_char, 0, {a_down, a_text}, 700 * ms, false},
    {call::wait_char, 0, {shift_up, esc_down}, 25 * 3600 * 1000 * ms, false},
    {call::delay, 0, {esc_up}, 0},  // no time passes: it goes with the next call
    {call::delay, 35, {}, 35 * ms},
    {call::present, 0, {}, 14 * ms},
};

class Recorder : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  void TearDown() override { fresh(); }
  void fresh() {
    plat_reset();
    plat_set_key_observer(key_observer{});
    plat_set_script_seed(std::nullopt);
    log.clear();
    fake_now = 0;
  }

  // Records the plan; the window closes during call quit_in (-1: never).
  // A marked recording; lost_in: the display is lost during that call (it
  // does not return; -1: never).
  std::string record(int quit_in, int* quit_at, bool* finished_ok = nullptr, bool marked = false,
                     int lost_in = -1) {
    auto inner = std::make_unique<session_host>();
    inner->plan.assign(session.begin(), session.end());
    inner->quit_in = quit_in;
    std::string text;
    std::unique_ptr<host> h = make_recording_host(
        std::move(inner), 99,
        [&text](const std::string& t) {
          text += t;
          return true;
        },
        [] { return fake_now; }, marked);
    if (lost_in >= 0) {
      std::vector<planned_call> before(session.begin(), session.begin() + lost_in);
      *quit_at = make_calls(h.get(), before);
      h->abandon();
      return text;
    }
    *quit_at = make_calls(h.get(), session);
    int status = h->finish();
    if (finished_ok != nullptr) *finished_ok = status == 0;
    return text;
  }

  // Replays the text on the headless host, logging what arrives.
  int replay(const std::string& text) {
    plat_reset();
    std::optional<uint32_t> seed;
    std::unique_ptr<host> h = make_headless_host(text, "recording", headless_outputs{}, &seed);
    if (!h) return -2;
    plat_set_script_seed(seed);
    key_observer o;
    o.event = log_event;
    o.raw = log_raw;
    plat_set_key_observer(o);
    return make_calls(h.get(), session);
  }
};

TEST_F(Recorder, ReplayDeliversEachEventInItsCall) {
  for (int quit_in : {-1, 4, 7, 12, 15}) {
    fresh();
    int quit_at = 0;
    bool ok = false;
    std::string text = record(quit_in, &quit_at, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(quit_at, quit_in);
    std::vector<arrival> sent = log;
    // The event of the delay that moved no time arrives in the next call.
    for (arrival& a : sent)
      if (std::get<1>(a) == 1 && !std::get<2>(a)) std::get<0>(a) += 1;
    log.clear();
    EXPECT_EQ(replay(text), quit_in) << text;
    EXPECT_EQ(log, sent) << text;
    EXPECT_EQ(plat_seed(), 99u);
  }
}

TEST_F(Recorder, WritesTheSessionAsAReadableScript) {
  int quit_at = 0;
  std::string text = record(1, &quit_at);
  EXPECT_EQ(text, "seed 99\nautorepeat off\nwait 2\ndown Enter\n");
  fresh();
  text = record(-1, &quit_at);
  EXPECT_NE(text.find("wait 49\ndown A none\nchar 65\n"), std::string::npos) << text;
  // The two waits in a row that end without a key make one line.
  EXPECT_NE(text.find("\nidle 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\ndown key42 none\n"), std::string::npos) << text;
}

TEST_F(Recorder, AFailedWriteStopsTheRecordingAndFailsTheRun) {
  int writes = 0;
  std::unique_ptr<host> h = make_recording_host(
      std::make_unique<session_host>(), 1, [&writes](const std::string&) { return ++writes > 5; });
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(plat_quit_requested());  // the session stops at once
  EXPECT_EQ(h->finish(), 1);
  EXPECT_EQ(writes, 1);
}

// More waits without a key in a row than one idle line may count: the
// replay still ends as many waits empty-handed, and the key comes in the
// call after them.
TEST_F(Recorder, AnIdleRunLongerThanOneLineReplaysCallForCall) {
  struct quiet_host : session_host {
    void wait_event() override { fake_now += 50 * ms; }
    void present(frame_view) override { plat_key_event(28, true, 13); }
  };
  const int64_t waits = max_line_frames + 5;
  std::string text;
  std::unique_ptr<host> h = make_recording_host(
      std::make_unique<quiet_host>(), 1,
      [&text](const std::string& t) {
        text += t;
        return true;
      },
      [] { return fake_now; });
  std::vector<uint8_t> frame(frame_size, 0);
  plat_set_key_sink(no_sink);
  for (int64_t i = 0; i < waits; ++i) h->wait_event();
  h->present(frame_view(frame));
  h->finish();
  EXPECT_NE(text.find("\nidle " + std::to_string(max_line_frames) + "\nidle 6\nwait "),
            std::string::npos)
      << text;

  plat_reset();
  std::unique_ptr<host> replay = make_headless_host(text, "recording", headless_outputs{});
  ASSERT_TRUE(replay);
  key_observer o;
  o.event = log_event;
  plat_set_key_observer(o);
  plat_set_key_sink(no_sink);
  int64_t empty = 0;
  while (log.empty() && empty <= waits) {
    replay->wait_event();
    if (log.empty()) ++empty;
  }
  EXPECT_EQ(empty, waits);
}

// A marked recording says where it starts and that it is whole, and
// replays as the plain one does; one whose display was lost during a call
// ends with the call before, and its replay asks to close there.
TEST_F(Recorder, MarkedRecordingsEndWholeAlsoWhenTheDisplayIsLost) {
  struct {
    int quit_in, lost_in;
  } cases[] = {{-1, -1}, {7, -1}, {15, -1}, {-1, 1}, {-1, 4}, {-1, 7}, {-1, 8}, {-1, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "quit " << c.quit_in << ", lost " << c.lost_in);
    fresh();
    int quit_at = 0;
    std::string text = record(c.quit_in, &quit_at, nullptr, true, c.lost_in);
    EXPECT_EQ(text.rfind("recording\nseed 99\nautorepeat off\n", 0), 0u) << text;
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text.substr(text.size() - 4), "end\n") << text;
    std::vector<arrival> sent = log;
    for (arrival& a : sent)
      if (std::get<1>(a) == 1 && !std::get<2>(a)) std::get<0>(a) += 1;
    log.clear();
    int want = c.lost_in >= 0 ? c.lost_in - 1 : c.quit_in;
    EXPECT_EQ(replay(text), want) << text;
    EXPECT_EQ(log, sent) << text;
  }
}

// A recording cut at any byte is read up to its last whole line: what the
// reader takes is always the start of what the whole recording holds, and
// a cut line is never read as another command ("wait 5" of "wait 56.258",
// "down E" of "down Enter").
TEST_F(Recorder, ACutRecordingIsReadUpToItsLastWholeLine) {
  int quit_at = 0;
  std::string text = record(-1, &quit_at, nullptr, true);
  script_result whole = parse_script(text);
  ASSERT_EQ(whole.error_line, 0) << whole.error;
  EXPECT_EQ(whole.timeline.cut_after, 0);
  auto same = [](const script_step& a, const script_step& b) {
    return a.at == b.at && a.kind == b.kind && a.code == b.code && a.ch == b.ch &&
           a.count == b.count;
  };
  for (size_t cut = std::string("recording\n").size(); cut < text.size(); ++cut) {
    std::string part = text.substr(0, cut);
    SCOPED_TRACE(part);
    script_result r = parse_script(part);
    ASSERT_EQ(r.error_line, 0) << r.error;
    EXPECT_EQ(r.timeline.cut_after, std::count(part.begin(), part.end(), '\n'));
    const std::vector<script_step>& got = r.timeline.steps;
    ASSERT_LE(got.size(), whole.timeline.steps.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.timeline.steps.begin(), same));
    // It ends where its last whole line does.
    EXPECT_EQ(r.timeline.end, parse_script(part.substr(0, part.rfind('\n') + 1)).timeline.end);
  }
}

}  // namespace
