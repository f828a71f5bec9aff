// Whole games played headless: a first run reads the board that the seed
// gives, a second run walks to chosen cells and eats them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "run_game.h"

namespace {

// Main menu -> "Play the game!" -> "Multiples".
const std::string start = "wait 3\ntap Enter\ntap Enter\nwait 3\n";

struct walker {
  int x = 1, y = 1;
  std::string script;
  void go(int cx, int cy) {
    for (; x < cx; ++x) script += "tap Right\nwait 12\n";
    for (; x > cx; --x) script += "tap Left\nwait 12\n";
    for (; y < cy; ++y) script += "tap Down\nwait 12\n";
    for (; y > cy; --y) script += "tap Up\nwait 12\n";
  }
  void eat() { script += "tap Space\nwait 22\nstate\n"; }
};

// The cells (column, row) whose entry is right, or wrong, on the first board.
std::vector<std::pair<int, int>> cells(const nlohmann::json& s, bool right) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < 30; ++i) {
    int key = s["board"][i]["key"];
    if (key != 0 && (key == s["target"]) == right) out.push_back({i / 5, i % 5});
  }
  return out;
}

nlohmann::json first_board(const temp_dir& dir) {
  game_run r = run_game(dir, start + "state\n");
  EXPECT_EQ(r.states.size(), 1u) << r.err;
  return r.states.empty() ? nlohmann::json() : r.states[0];
}

TEST(PlayedGame, TwoRightEntriesThenQuitYesEntersTheHallOfFame) {
  temp_dir dir;
  nlohmann::json s0 = first_board(dir);
  ASSERT_EQ(s0["screen"], 1);
  EXPECT_EQ(s0["lives"], 3);
  EXPECT_EQ(s0["rule_title"], "Multiples of 3");
  auto right = cells(s0, true);
  ASSERT_GE(right.size(), 3u) << "this seed's first board has too few right entries";

  walker w;
  w.script = start;
  for (int i = 0; i < 2; ++i) {
    w.go(right[i].first, right[i].second);
    w.eat();
  }
  w.script +=
      "tap Esc\nwait 3\ntap Left\nwait 3\ntap Enter\nwait 30\n"  // Yes
      "type Tester\ntap Enter\nwait 10\nstate\n"                 // the name, then the table
      "tap Esc\nwait 5\nstate\ntap Esc\nwait 5\n";               // main menu, quit
  game_run r = run_game(dir, w.script);
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 4u) << r.out;
  EXPECT_EQ(r.states[0]["score"], 50);
  EXPECT_EQ(r.states[1]["score"], 100);
  EXPECT_EQ(r.states[1]["lives"], 3);
  EXPECT_EQ(r.states[1]["x"], right[1].first);
  EXPECT_EQ(r.states[1]["y"], right[1].second);
  EXPECT_EQ(r.states[1]["board"][right[1].first * 5 + right[1].second]["key"], 0);
  EXPECT_EQ(r.states[2]["hs"][0][9]["name"], "Tester");  // 100 ties the tenth and goes above it
  EXPECT_EQ(r.states[3]["screen"], 0);
  std::string file = dir.read("hiscores.dat");
  ASSERT_EQ(file.size(), 1740u);
  EXPECT_EQ(file.substr(29 * 9, 7), std::string("Tester\0", 7));
  EXPECT_EQ(file.substr(29 * 8, 7), std::string("Quinn V", 7));
}

TEST(PlayedGame, ThreeWrongEntriesEndTheGame) {
  temp_dir dir;
  nlohmann::json s0 = first_board(dir);
  auto wrong = cells(s0, false);
  ASSERT_GE(wrong.size(), 3u);
  walker w;
  w.script = start;
  for (int i = 0; i < 3; ++i) {
    w.go(wrong[i].first, wrong[i].second);
    w.script += "tap Space\nwait 22\nstate\ntap Space\nwait 5\n";  // closes "Whoops" / "Game Over"
  }
  w.script += "wait 5\nstate\ntap Esc\nwait 5\nstate\n";  // the table, then the main menu
  game_run r = run_game(dir, w.script);
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 5u) << r.out;
  EXPECT_EQ(r.states[0]["lives"], 2);
  EXPECT_EQ(r.states[1]["lives"], 1);
  EXPECT_EQ(r.states[2]["lives"], 0);
  EXPECT_EQ(r.states[2]["score"], 0);
  EXPECT_EQ(r.states[3]["screen"], 1);  // still on the Hall of Fame table of the game
  EXPECT_EQ(r.states[4]["screen"], 0);
  EXPECT_EQ(r.states[4]["hs"][0][9]["name"], "Quinn W");  // 0 points enter nowhere
}

}  // namespace

namespace {

TEST(PlayedGame, StepsThroughTheHeadlessHost) {
  // A state every frame while the player steps right, then down.
  temp_dir dir;
  std::string script = start;
  for (const char* key : {"Right", "Down"}) {
    script += std::string("down ") + key + "\n";
    for (int i = 0; i < 14; ++i) {
      script += "state\nwait 1\n";
      if (i == 1) script += std::string("up ") + key + "\n";
    }
  }
  game_run r = run_game(dir, script);
  ASSERT_EQ(r.states.size(), 28u) << r.err;
  int across = 0, down = 0;
  for (const auto& s : r.states) {
    across += s["move_dx"] == 1;
    down += s["move_dy"] == 1;
  }
  EXPECT_EQ(across, 10);  // the 11th frame of the step shows the player at rest
  EXPECT_EQ(down, 9);
  EXPECT_EQ(r.states.back()["x"], 2);
  EXPECT_EQ(r.states.back()["y"], 2);
  EXPECT_EQ(r.states.back()["player_pose"], 1);  // the last step's pose, drawn standing
}

TEST(PlayedGame, ASkarbitCatchesTheStandingPlayer) {
  // With this seed an enemy walks into the player, who stands on (1, 1).
  // A release code every 50 frames closes the message box and moves nothing.
  temp_dir dir;
  std::string script = start;
  for (int i = 0; i < 900; ++i)
    script += i % 5 == 0 ? "code 200\nwait 10\nstate\n" : "wait 10\nstate\n";
  game_run r = run_game(dir, script, "--seed 5");
  EXPECT_EQ(r.status, 0) << r.err;
  size_t caught = 0;
  while (caught < r.states.size() && r.states[caught]["lives"] == 3) ++caught;
  ASSERT_LT(caught, r.states.size()) << "no enemy reached the player with this seed";
  // Parked off the board while the enemy eats, then back on the same cell.
  size_t i = caught;
  while (i < r.states.size() && r.states[i]["parked"] == 0) ++i;
  ASSERT_LT(i, r.states.size());
  EXPECT_EQ(r.states[i]["x"], -2);
  EXPECT_EQ(r.states[i]["saved_x"], 1);
  EXPECT_EQ(r.states[i]["saved_y"], 1);
  size_t parked_from = i;
  while (i < r.states.size() && r.states[i]["parked"] == 1) ++i;
  ASSERT_LT(i, r.states.size());
  EXPECT_LE(i - parked_from, 6u);  // about 50 frames, sampled every 10
  EXPECT_EQ(r.states[i]["x"], 1);
  EXPECT_EQ(r.states[i]["y"], 1);
  EXPECT_EQ(r.states[i]["lives"], 2);
}

}  // namespace
