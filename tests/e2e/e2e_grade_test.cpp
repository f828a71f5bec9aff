// The start grade: --grade and a script's `grade` line, what a bad value
// gets, and that a headless run never reads the device's remembered grade.
#include <gtest/gtest.h>

#include "run_game.h"

namespace {

// Into a game of Multiples: its first state.
const char* const into_game = "wait 3\ntap Enter\nwait 5\ntap Enter\nwait 5\nstate\n";

nlohmann::json first_game(const std::string& script, const std::string& args,
                          const std::string& settings = "") {
  temp_dir dir;
  if (!settings.empty()) dir.write("gulpniks-settings.txt", settings);
  game_run r = run_game(dir, script, args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.states.size(), 1u) << r.out;
  return r.states.empty() ? nlohmann::json() : r.states[0];
}

TEST(Grade, CommandLineAndScriptSetTheStartGrade) {
  nlohmann::json at3 = first_game(into_game, "--seed 4");
  nlohmann::json at6 = first_game(into_game, "--seed 4 --grade 6");
  EXPECT_EQ(at3["grade"], 3);
  EXPECT_EQ(at6["grade"], 6);
  EXPECT_EQ(at6["screen"], 1);
  // The numbers of grade 6 are not those of grade 3.
  EXPECT_NE(at6["board"], at3["board"]);
  EXPECT_EQ(first_game(std::string("grade 7\n") + into_game, "--seed 4")["grade"], 7);
  // The command line wins over the script, as --seed does.
  EXPECT_EQ(first_game(std::string("grade 7\n") + into_game, "--seed 4 --grade=5")["grade"], 5);
  // The grade chosen in Options is the new grade from the next game on.
  std::string chosen =
      "wait 3\ntap Down\ntap Down\ntap Down\ntap Enter\nwait 5\ntap Enter\nwait 5\n"
      "tap Down\ntap Down\ntap Enter\nwait 5\ntap Esc\nwait 5\n" +
      std::string(into_game);
  EXPECT_EQ(first_game(chosen, "--seed 4 --grade 6")["grade"], 5);
}

TEST(Grade, HeadlessIgnoresTheRememberedGradeAndKeepsNone) {
  temp_dir dir;
  dir.write("gulpniks-settings.txt", "grade 8\n");
  std::string chosen =
      "wait 3\ntap Down\ntap Down\ntap Down\ntap Enter\nwait 5\ntap Enter\nwait 5\n"
      "tap Down\ntap Enter\nwait 5\ntap Esc\nwait 5\nstate\n";
  game_run r = run_game(dir, std::string("state\n") + chosen, "--seed 4");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 2u) << r.out;
  EXPECT_EQ(r.states[0]["grade"], 3);
  EXPECT_EQ(r.states[1]["grade"], 4);
  EXPECT_EQ(dir.read("gulpniks-settings.txt"), "grade 8\n");
}

TEST(Grade, BadValuesAreRefused) {
  for (const char* value : {"2", "9", "x", "6.5", "", "-3"}) {
    SCOPED_TRACE(value);
    temp_dir dir;
    game_run r = run_game(dir, "wait 1\n", std::string("--grade '") + value + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--grade"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  for (const char* line : {"grade 9\n", "grade\n", "grade 3\ngrade 4\n"}) {
    SCOPED_TRACE(line);
    temp_dir dir;
    game_run r = run_game(dir, line);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("grade"), std::string::npos) << r.err;
  }
}

}  // namespace
