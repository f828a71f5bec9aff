// The headless host: scripts, shots and state lines, and their errors.
// POSIX only: temporary folders (mkdtemp).
#include "hosts/headless/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "hosts/png/png_shot.h"
#include "hosts/script/script.h"
#include "platform/setup.h"
#include "temp_dir.h"

namespace {

using arrivals = std::vector<std::pair<int, int>>;  // (code, when) as the test counts time

int now = 0;
arrivals got;
void record(uint8_t code) { got.emplace_back(code, now); }

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class HeadlessHost : public ::testing::Test {
 protected:
  temp_dir dir;
  std::unique_ptr<host> h;
  std::vector<uint8_t> frame = std::vector<uint8_t>(64000, 0);

  void SetUp() override { fresh(); }
  void TearDown() override { fresh(); }
  // Forgets the last run: host, key sink, request to close, arrivals.
  void fresh() {
    plat_use_host(nullptr);
    h.reset();
    plat_reset();
    plat_set_state_source(nullptr);
    got.clear();
    now = 0;
  }
  std::string path(const std::string& name) const { return dir.file(name); }

  // Writes the script, makes the host from it and runs on it.
  bool start(const std::string& script, bool with_sink = true) {
    std::ofstream(path("s.txt"), std::ios::binary) << script;
    plat_options opts;
    opts.headless = true;
    opts.script = path("s.txt");
    h = make_headless_host(opts);
    if (!h) return false;
    plat_use_host(h.get());
    if (with_sink) plat_set_key_sink(record);
    return true;
  }
  // Presents frames 1..n, or makes n delays of 1 ms: `now` counts them.
  void run(int n, bool frames) {
    for (now = 1; now <= n; ++now) {
      if (frames) {
        plat_present(frame.data());
      } else {
        plat_delay(1);
      }
    }
  }
};

struct timeline_case {
  const char* script;
  bool frames;  // time counted in presented frames, else in 1 ms delays
  int length;
  arrivals expect;
};

TEST_F(HeadlessHost, DeliversKeysWhenTheirTimeComes) {
  const timeline_case cases[] = {
      // Repeats after 500 ms, then every 33 ms, until the release.
      {"down Right\nwait 600ms\nup Right\nwait 1000ms",
       false,
       700,
       {{77, 1}, {77, 500}, {77, 533}, {77, 566}, {77, 599}, {205, 600}}},
      // A newer press stops the older key's repeat for good.
      {"down Left\nwait 100ms\ndown Up\nwait 100ms\nup Up\nwait 1000ms\nup Left\nwait 10ms",
       false,
       1210,
       {{75, 1}, {72, 100}, {200, 200}, {203, 1200}}},
      // Releasing the older key leaves the newer one repeating.
      {"down Left\nwait 100ms\ndown Up\nwait 100ms\nup Left\nwait 500ms\nup Up\nwait 10ms",
       false,
       710,
       {{75, 1}, {72, 100}, {203, 200}, {72, 600}, {72, 633}, {72, 666}, {72, 699}, {200, 700}}},
      {"wait 3\ntap Space\ntap A", true, 11, {{57, 3}, {185, 5}, {30, 7}, {158, 9}}},
      // Typing to the key sink: make and break codes, no Shift.
      {"type aB", true, 8, {{30, 1}, {158, 2}, {48, 4}, {176, 6}}},
      {"code 224\nwait 2\ncode 72\nwait 1", true, 3, {{224, 1}, {72, 2}}},
      // Several events within one frame all arrive, in order, by its present.
      {"wait 1ms\ndown Up\nwait 1ms\nup Up\nwait 1", true, 1, {{72, 1}, {200, 1}}},
  };
  for (const timeline_case& c : cases) {
    fresh();
    ASSERT_TRUE(start(c.script)) << c.script;
    EXPECT_NO_THROW(run(c.length, c.frames)) << c.script;
    EXPECT_EQ(got, c.expect) << c.script;
  }
}

TEST_F(HeadlessHost, EndOfScriptAsksToQuit) {
  const std::pair<const char*, int> cases[] = {
      {"", 1}, {"wait 5", 5}, {"wait 5\nwait 10ms", 6}, {"down A\nwait 2", 2}, {"wait 1\nstate", 1},
  };
  for (auto [script, presents] : cases) {
    fresh();
    ASSERT_TRUE(start(script));
    testing::internal::CaptureStdout();
    for (int i = 0; i < presents; ++i) plat_present(frame.data());
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(plat_quit_requested()) << script;
    EXPECT_THROW(plat_present(frame.data()), plat_quit) << script;
  }
}

TEST_F(HeadlessHost, WaitingForAnEventMovesTheClockToIt) {
  ASSERT_TRUE(start("wait 100\ncode 5\nwait 1\ncode 6\ndown Up\nwait 700"));
  plat_wait_event();
  EXPECT_EQ(got, (arrivals{{5, 0}}));
  plat_present(frame.data());  // the clock stood at frame 100: this is frame 101
  EXPECT_EQ(got, (arrivals{{5, 0}, {6, 0}, {72, 0}}));
  plat_wait_event();  // the first repeat, 500 ms on
  plat_wait_event();  // and the next
  EXPECT_EQ(got.size(), 5u);
  EXPECT_FALSE(plat_quit_requested());
}

TEST_F(HeadlessHost, AnIdleEndsAsManyWaitsAsItCounts) {
  ASSERT_TRUE(start("wait 10\nidle 3\nwait 5\ncode 5\nwait 1"));
  for (int call = 1; call <= 3; ++call) {
    plat_wait_event();
    EXPECT_TRUE(got.empty()) << "wait " << call;
  }
  plat_wait_event();  // the fourth reaches the code, 5 frames on
  EXPECT_EQ(got, (arrivals{{5, 0}}));
  EXPECT_FALSE(plat_quit_requested());
}

struct char_case {
  const char* script;
  std::vector<int> chars;  // what getch returns, up to its -1 at the end
};

TEST_F(HeadlessHost, CharacterInputWithoutKeySink) {
  const char_case cases[] = {
      {"type Hi !", {'H', 'i', ' ', '!'}},
      {"down Up\nup Up\ndown F1", {0, 72, 0, 59}},
      {"down Enter\ntap Esc\ntap BACKSPACE\ntap Tab\ntap 7\ntap Q", {13, 27, 8, 9, '7', 'q'}},
      {"code 65\ncode 224\ntap Z", {'z'}},  // raw codes have no character
      {"down Z\nwait 520ms\nup Z", {'z', 'z'}},
      {"wait 10", {}},
  };
  for (const char_case& c : cases) {
    fresh();
    ASSERT_TRUE(start(c.script, false)) << c.script;
    std::vector<int> read;
    for (int ch; (ch = plat_getch()) >= 0 && read.size() < 20;) read.push_back(ch);
    EXPECT_EQ(read, c.chars) << c.script;
    EXPECT_TRUE(plat_quit_requested()) << c.script;
    EXPECT_TRUE(got.empty()) << c.script;
  }
}

TEST_F(HeadlessHost, ShotWritesTheFrameLastPresented) {
  std::string script = "shot " + path("black.png") + "\nwait 1\nshot " + path("grey.png") +
                       "\nshot " + path("no/such/dir/x.png") + "\ncode 9\nwait 1";
  ASSERT_TRUE(start(script));
  plat_delay(1);  // nothing presented yet: black
  std::fill(frame.begin(), frame.end(), 7);
  testing::internal::CaptureStderr();
  plat_present(frame.data());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("gulpniks: cannot write screenshot " + path("no/such/dir/x.png")),
            std::string::npos)
      << err;
  EXPECT_EQ(got, (arrivals{{9, 0}}));  // the run went on

  ASSERT_TRUE(write_frame_png(path("want_grey.png"), frame.data()));
  std::fill(frame.begin(), frame.end(), 0);
  ASSERT_TRUE(write_frame_png(path("want_black.png"), frame.data()));
  for (const char* name : {"black", "grey"}) {
    std::string png = slurp(path(std::string(name) + ".png"));
    ASSERT_GE(png.size(), 24u) << name;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xc8", 8)) << name;  // 320 x 200
    EXPECT_EQ(png, slurp(path(std::string("want_") + name + ".png"))) << name;
  }
}

// The game may draw the next frame and then delay or wait long enough to
// reach a shot far ahead: the shot still shows the frame presented last.
TEST_F(HeadlessHost, ShotFarAheadShowsTheFramePresentedLast) {
  std::fill(frame.begin(), frame.end(), 5);
  ASSERT_TRUE(write_frame_png(path("want.png"), frame.data()));
  for (bool by_delay : {true, false}) {
    fresh();
    std::filesystem::remove(path("late.png"));
    ASSERT_TRUE(start("wait 300\nshot " + path("late.png") + "\nwait 1"));
    for (uint8_t v : {4, 5}) {
      std::fill(frame.begin(), frame.end(), v);
      plat_present(frame.data());
    }
    std::fill(frame.begin(), frame.end(), 6);  // drawn, not shown
    if (by_delay) {
      plat_delay(10000);
    } else {
      plat_wait_event();
    }
    EXPECT_EQ(slurp(path("late.png")), slurp(path("want.png"))) << by_delay;
  }
}

TEST_F(HeadlessHost, StatePrintsTheGameStateAsOneLine) {
  ASSERT_TRUE(start("state\nwait 2\nstate\nwait 1"));
  testing::internal::CaptureStdout();
  plat_present(frame.data());  // no source yet
  plat_set_state_source([] { return std::string("{\"level\":\n3}"); });
  plat_present(frame.data());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "{}\n{\"level\": 3}\n");
}

// The page's test mode: shots go to a callback as PNG bytes equal to the
// file's, state lines to a callback as well as to standard output.
std::vector<std::pair<std::string, std::vector<uint8_t>>> kept_shots;
std::vector<std::string> kept_states;

TEST_F(HeadlessHost, OutputsCanGoToCallbacks) {
  kept_shots.clear();
  kept_states.clear();
  headless_outputs out;
  out.shot = [](const std::string& file, const uint8_t* f) {
    kept_shots.emplace_back(file, frame_png(f));
    return file != "refused.png";
  };
  out.state = [](const std::string& line) { kept_states.push_back(line); };
  h = make_headless_host("wait 1\nshot a.png\nstate\nshot refused.png\nwait 1", "test", out);
  ASSERT_NE(h, nullptr);
  plat_use_host(h.get());
  plat_set_state_source([] { return std::string("{\"level\":\n3}"); });
  std::fill(frame.begin(), frame.end(), 40);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  plat_present(frame.data());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "{\"level\": 3}\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "gulpniks: cannot write screenshot refused.png\n");
  EXPECT_EQ(kept_states, std::vector<std::string>{"{\"level\": 3}"});
  ASSERT_EQ(kept_shots.size(), 2u);
  EXPECT_EQ(kept_shots[0].first, "a.png");
  ASSERT_TRUE(write_frame_png(path("want.png"), frame.data()));
  std::string want = slurp(path("want.png"));
  EXPECT_EQ(std::string(kept_shots[0].second.begin(), kept_shots[0].second.end()), want);
  EXPECT_FALSE(std::filesystem::exists("a.png"));
  EXPECT_EQ(h->finish(), 1);  // the refused shot fails the run as a file would
}

TEST_F(HeadlessHost, BadScriptsStopBeforeTheStart) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait 1\n\n# fine so far\njump 3", ":4: unknown command 'jump'"},
      {"tap Shift", ":1: unknown key 'Shift'"},
      {"wait 2\ncode 300", ":2: code needs one number from 1 to 255"},
  };
  for (auto [script, tail] : cases) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(start(script)) << script;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "gulpniks: " + path("s.txt") + tail + "\n");
  }
  // Reading stops past the largest script, even from an endless source.
  std::ofstream(path("big.txt"), std::ios::binary) << std::string(max_script_bytes + 1, '\n');
  for (auto [file, reason] : {std::pair{path("missing.txt"), "No such file or directory"},
                              std::pair{dir.path.string(), "Is a directory"},
                              std::pair{path("big.txt"), "larger than 4 MiB"},
                              std::pair{std::string("/dev/zero"), "larger than 4 MiB"}}) {
    plat_options opts;
    opts.headless = true;
    opts.script = file;
    testing::internal::CaptureStderr();
    EXPECT_EQ(make_headless_host(opts), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "gulpniks: cannot read script " + file + ": " + reason + "\n");
  }
}

}  // namespace
