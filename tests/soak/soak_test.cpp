// The soak's invariants: they accept every board the game makes, and name
// each kind of broken state.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "enemies/safety.h"
#include "enemies/skarbit.h"
#include "game/game.h"
#include "game/state.h"
#include "halloffame/scores.h"
#include "invariants.h"
#include "platform/pc/rng.h"
#include "puzzle/board.h"
#include "shell/shell.h"

namespace {

// A game in progress on a fresh board of game `kind`.
void game_state(uint8_t kind, int8_t g, int16_t t) {
  // Everything the checks read is global, so each call wipes what an earlier case broke. The fault
  // table below depends on this to have one fault present at a time.
  std::memset(&skarbit1, 0, sizeof skarbit1);
  std::memset(&skarbit2, 0, sizeof skarbit2);
  std::memset(&skarbit3, 0, sizeof skarbit3);
  box1 = box2 = box_rec{};
  reset_scores();
  screen = 1;
  grade = g;
  target = t;
  lives = 3;
  score = 150;
  x = 1;
  y = 1;
  // Comes after grade and target are set, since both go into the board. The result of generate
  // feeds the title, so title, board and target agree at the start.
  set_rule_title(generate(grade, target, kind));
}

TEST(SoakInvariants, HoldForEveryBoardTheRulesMake) {
  // A fixed seed gives the same boards on every run, so a failure can be repeated.
  rng_seed(3);
  // 6 kinds, 6 grades, 10 targets and 20 repeats make 7200 boards.
  for (uint8_t kind = 1; kind <= 6; ++kind)
    for (int8_t g = 3; g <= 8; ++g)
      for (int16_t t = 1; t <= 10; ++t)
        for (int i = 0; i < 20; ++i) {
          // The seed is not set again here, so the repeats go on through the random sequence
          // instead of starting it over.
          game_state(kind, g, t);
          std::string why = check_invariants();
          ASSERT_EQ(why, "") << "game " << int(kind) << " grade " << int(g) << " target " << t;
        }
}

// One broken field at a time, each named in what the check reports.
TEST(SoakInvariants, NameWhatIsBroken) {
  // expect need only be part of the report; apply changes the globals directly.
  struct fault {
    const char* expect;
    std::function<void()> apply;
  };
  // The entries assume the state set up in the loop below: target 4, with "8" and key 4 in the
  // first cell. Key 4 marks a right entry and key 3, target - 1, a wrong one, so "7" with 4 and
  // "8" with 3 both contradict themselves, while 5 is neither.
  const fault faults[] = {
      {"screen 6", [] { screen = 6; }},
      {"player at (6, 1)", [] { x = 6; }},
      {"player at (-2, 1)", [] { x = -2; }},
      {"lives 4", [] { lives = 4; }},
      {"lives -1", [] { lives = -1; }},
      {"score 175", [] { score = 175; }},
      {"score -50", [] { score = -50; }},
      {"right key on a number that is no multiple",
       [] { std::memcpy(board[0][0].text, "7", 2), board[0][0].key = 4; }},
      {"wrong key on a multiple",
       [] { std::memcpy(board[0][0].text, "8", 2), board[0][0].key = 3; }},
      {"key is neither target nor target - 1",
       [] { std::memcpy(board[0][0].text, "8", 2), board[0][0].key = 5; }},
      {"text is no number or sum",
       [] { std::memcpy(board[0][0].text, "8+", 3), board[0][0].key = 4; }},
      {"names no rule", [] { std::strcpy(rule_title, "Multiples"); }},
      {"is not target", [] { target = 5; }},
      {"skarbit2 at cell (8, 0)", [] { skarbit2.kind = 1, skarbit2.col = 8; }},
      {"skarbit1 offset (42, 0)", [] { skarbit1.xoff = 42; }},
      {"skarbit3 kind 6", [] { skarbit3.kind = 6; }},
      {"skarbit1 dir 5", [] { skarbit1.dir = 5; }},
      {"skarbit1 spawn_timer 180", [] { skarbit1.spawn_timer = 180; }},
      {"skarbit1 state 3", [] { skarbit1.state = 3; }},
      {"skarbit1 eat_timer 51", [] { skarbit1.eat_timer = 51; }},
      {"skarbit1 chaser 2", [] { skarbit1.chaser = 2; }},
      {"box1 at cell (0, 5)", [] { box1.row = 5; }},
      {"box2 life 821", [] { box2.life = 821; }},
      {"box2 spawn_timer 270", [] { box2.spawn_timer = 270; }},
      {"Hall of Fame 3: rank 5 scores 750", [] { hs_scores[3][5] = 750; }},
      {"hs_names[6][10] has no terminating zero",
       [] { std::memset(hs_names[6][10], 'x', name_size); }},
  };
  for (const fault& f : faults) {
    game_state(1, 5, 4);
    std::memcpy(board[0][0].text, "8", 2);  // a right entry to break
    board[0][0].key = 4;
    // The state must pass before the fault goes in, or the report could come from something else.
    // A failure here ends the test, while the expectation after the fault lets the remaining
    // entries run.
    ASSERT_EQ(check_invariants(), "") << f.expect;
    f.apply();
    EXPECT_NE(check_invariants().find(f.expect), std::string::npos)
        << "expected \"" << f.expect << "\", got \"" << check_invariants() << "\"";
  }
}

// The cells just off the board, and one more after a meal there, are places
// an enemy can be.
TEST(SoakInvariants, EnemiesMayStandJustOffTheBoard) {
  game_state(1, 5, 4);
  // Pairs are column, then row. Column 6 is refused for the player above but allowed for an enemy,
  // and so is 7, while 8 is among the faults.
  for (auto [c, r] : {std::pair{-1, 2}, {6, 0}, {3, 5}, {-2, 4}, {7, 0}, {0, 6}, {2, -2}}) {
    skarbit1.kind = 1, skarbit1.col = static_cast<int8_t>(c), skarbit1.row = static_cast<int8_t>(r);
    EXPECT_EQ(check_invariants(), "") << c << ", " << r;
  }
}

}  // namespace
