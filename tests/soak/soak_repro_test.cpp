// The soak's scripts: the one it prints for a violation replays, on the
// headless game, to the very state the soak saw at the frame that failed.
// Each soak runs in a child of this process, which has not touched the
// game's globals, so every child starts as the program does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "enemies/skarbit.h"
#include "game/state.h"
#include "halloffame/scores.h"
#include "invariants.h"
#include "platform/platform.h"
#include "platform/setup.h"
#include "run_game.h"
#include "shell/shell.h"
#include "soak_host.h"
#include "stores/posix/score_file.h"

namespace {

// Plays seed `seed` on the soak host in a child process (fresh globals)
// until `fault` reports something; leaves its script for the violation and
// the state it saw in dir. "" or what went wrong.
std::string soak_until(const temp_dir& dir, uint32_t seed, std::function<std::string()> fault) {
  pid_t pid = fork();
  if (pid < 0) return "cannot fork";
  if (pid == 0) {
    file_score_store scores(system_score_fs(), {dir.file("soak.dat")});
    plat_set_seed(seed);
    soak_host h(seed, 40000);
    h.check = [&] {
      std::string why = check_invariants();
      return why.empty() ? fault() : why;
    };
    plat_use_host(&h);
    plat_use_score_store(&scores);
    gulp_main();
    if (h.violated.empty()) _exit(3);
    dir.write("repro.txt", h.repro());
    dir.write("state.json", h.state);
    _exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  if (!WIFEXITED(st)) return "the soak crashed";
  if (WEXITSTATUS(st) == 3) return "the fault never came";
  return WEXITSTATUS(st) == 0 ? "" : "the soak failed";
}

// Whether a table holds anything but the defaults.
bool new_entry() {
  for (int g = 1; g <= 6; ++g)
    for (int r = 1; r <= 10; ++r)
      if (hs_scores[g][r] != 1100 - 100 * r) return true;
  return false;
}

// Faults that come at moments the game chooses: an eat, an enemy's entry,
// a life lost, name entry, a table of the Hall of Fame, the options.
TEST(SoakRepro, ScriptOfAViolationReplaysToTheStateItWasSeenIn) {
  struct injected {
    const char* name;
    uint32_t seed;
    std::function<std::string()> fault;
  };
  const injected cases[] = {
      {"score reaches 200", 2, [] { return score >= 200 ? "score" : ""; }},
      {"an enemy enters", 3,
       [] { return skarbit1.kind + skarbit2.kind + skarbit3.kind != 0 ? "enemy" : ""; }},
      {"a life is lost", 4, [] { return screen == 1 && lives == 2 ? "life" : ""; }},
      {"a Hall of Fame entry", 5, [] { return new_entry() ? "entry" : ""; }},
      {"the options screen", 8, [] { return screen == 4 ? "options" : ""; }},
  };
  for (const injected& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    ASSERT_EQ(soak_until(dir, c.seed, c.fault), "");
    nlohmann::json seen = nlohmann::json::parse(dir.read("state.json"));
    game_run r = run_game(dir, dir.read("repro.txt"), "--seed " + std::to_string(c.seed));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.states.empty());
    EXPECT_EQ(r.states.back(), seen);
    EXPECT_GT(seen["frame"].get<int>(), 0);
  }
}

}  // namespace
