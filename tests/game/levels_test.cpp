// The level sequence of rule numbers for every game and grade.
#include <gtest/gtest.h>

#include <vector>

#include "game/game.h"

namespace {

// The index lets a sequence have a lead-in that is not repeated. Game 4 in grade 3 has five
// targets and again = 2, so it runs 1, 2, 3, 4, 5, 3, 4, 5 and so on.
struct sequence_case {
  uint8_t game;
  int8_t grade;
  std::vector<int> cycle;  // targets from the first level on
  size_t again;            // index the sequence returns to after the last
};

const sequence_case sequences[] = {
    {1, 3, {3, 4, 5}, 0},
    {1, 4, {3, 4, 5, 6}, 0},
    {1, 5, {3, 4, 5, 6, 7}, 0},
    {1, 6, {3, 4, 5, 6, 7, 8}, 0},
    {1, 7, {3, 4, 5, 6, 7, 8}, 0},
    {1, 8, {3, 4, 5, 6, 7, 8}, 0},
    {2, 3, {6, 4}, 0},
    {2, 4, {6, 4}, 0},
    {2, 5, {6, 8, 4}, 0},
    {2, 6, {6, 8, 4}, 0},
    {2, 7, {6, 8, 10, 4}, 0},
    {2, 8, {6, 8, 10, 4}, 0},
    {3, 3, {5, 3, 4}, 0},
    {3, 4, {5, 6, 3, 4}, 0},
    {3, 5, {5, 6, 7, 3, 4}, 0},
    {3, 6, {5, 6, 7, 8, 3, 4}, 0},
    {3, 7, {5, 6, 7, 8, 4}, 0},
    {3, 8, {5, 6, 7, 8, 4}, 0},
    {4, 3, {1, 2, 3, 4, 5}, 2},
    {4, 4, {1, 2, 3, 4, 5, 6}, 2},
    {4, 5, {1, 2, 3, 4, 5, 6, 7}, 2},
    {4, 6, {1, 2, 3, 4, 5, 6, 7, 8}, 2},
    {4, 7, {1, 2, 3, 4, 5, 6, 7, 8}, 0},
    {4, 8, {1, 2, 3, 4, 5, 6, 7, 8}, 0},
    {5, 3, {1, 2, 3, 4, 5}, 2},
    {5, 4, {1, 2, 3, 4, 5, 6}, 2},
    {5, 5, {1, 2, 3, 4, 5, 6, 7}, 2},
    {5, 6, {1, 2, 3, 4, 5, 6, 7, 8}, 2},
    {5, 7, {1, 2, 3, 4, 5, 6, 7, 8}, 0},
    {5, 8, {1, 2, 3, 4, 5, 6, 7, 8}, 0},
    {6, 3, {4, 5, 3}, 0},
    {6, 4, {4, 5, 6, 3}, 0},
    {6, 5, {4, 5, 6, 7, 3}, 0},
    {6, 6, {4, 5, 6, 7, 8, 3}, 0},
    {6, 7, {4, 5, 6, 7, 8, 1, 2, 3}, 0},
    {6, 8, {4, 5, 6, 7, 8, 1, 2, 3}, 0},
};

// Running three times the listed length passes the point of return more than once. Each target is
// recorded before next_target is called, so the first comparison checks first_target and the later
// ones check the steps. Collecting both lists first makes a failure print the whole sequence.
TEST(Levels, TargetsFollowTheTableForEveryGameAndGrade) {
  for (const auto& s : sequences) {
    std::vector<int> expected, actual;
    size_t i = 0;
    int16_t t = first_target(s.game);
    for (int level = 0; level < 3 * static_cast<int>(s.cycle.size()); ++level) {
      expected.push_back(s.cycle[i]);
      i = i + 1 < s.cycle.size() ? i + 1 : s.again;
      actual.push_back(t);
      t = next_target(t, s.grade, s.game);
    }
    EXPECT_EQ(actual, expected) << "game " << int(s.game) << " grade " << int(s.grade);
  }
}

// 32767 is the largest int16_t, where adding a step would no longer fit. Such targets must fall
// back into the cycle: game 1 restarts at 3 and game 2 at 4. Grade 127, the largest int8_t, still
// brings game 3 back to 4.
TEST(Levels, TargetsFarOutOfRangeStartOver) {
  EXPECT_EQ(next_target(32767, 3, 1), 3);
  EXPECT_EQ(next_target(32767, 3, 2), 4);
  EXPECT_EQ(next_target(100, 127, 3), 4);
}

}  // namespace
