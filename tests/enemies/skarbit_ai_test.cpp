// The enemies' turn: meetings, the entry schedule, the step cadence, the
// result, and the warning column.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "enemies/safety.h"
#include "enemies/skarbit.h"
#include "frame_fixture.h"
#include "game/state.h"
#include "gfx/frame.h"
#include "platform/pc/rng.h"

namespace {

// All three enemies idle, both boxes absent and the player parked at (-2, -2), off the grid, so a
// test sees just the meetings it sets up. Level and seed are fixed because the step cadence and
// the draws depend on them.
struct SkarbitAi : frame_fixture {
  void SetUp() override {
    frame_fixture::SetUp();
    skarbit1 = skarbit2 = skarbit3 = skarbit_rec{};
    box1 = box2 = box_rec{};
    x = y = -2;
    level = 1;
    rng_seed(1);
  }
  // An enemy that stays where it is put: its step timer is far from due.
  static skarbit_rec at(int8_t col, int8_t row, int8_t xoff = 0, int8_t yoff = 0) {
    skarbit_rec s{};
    s.kind = 1, s.col = col, s.row = row, s.xoff = xoff, s.yoff = yoff, s.dir = 3;
    // The timer rises by one each call and a step on level 1 is due at 119, so the enemy stays put
    // for more than 200 calls.
    s.step_timer = -100;
    return s;
  }
};

// Index i stands for record i + 1, which is how the tests below number the enemies.
skarbit_rec* const recs[3] = {&skarbit1, &skarbit2, &skarbit3};

// Which records are active, as a string such as "1-3".
std::string active() {
  std::string s;
  for (int i = 0; i < 3; ++i) s += recs[i]->kind != 0 ? char('1' + i) : '-';
  return s;
}

TEST_F(SkarbitAi, EnemiesInOneCell) {
  // An enemy counts as being in its cell once both offsets are within 2 pixels of zero. Such an
  // enemy eats another record with the same cell, even one that has only begun to slide in. The
  // records take their turns in the order 1, 2, 3, which decides the case of two resting enemies.
  const struct {
    const char* name;
    skarbit_rec s1, s2, s3;
    const char* left;  // active records afterwards
    int eater;         // record now eating an enemy, 0 for none
  } cases[] = {
      {"resting 2 eats arriving 1", at(2, 2, -40), at(2, 2), {}, "-2-", 2},
      {"resting 1 eats arriving 2", at(2, 2), at(2, 2, 0, 29), {}, "1--", 1},
      {"both at rest: 1 is processed first", at(2, 2), at(2, 2), {}, "1--", 1},
      {"both at rest: 2 before 3", {}, at(1, 3), at(1, 3), "-2-", 2},
      {"last frame of a slide counts", at(2, 2, 2, 0), at(2, 2), {}, "1--", 1},
      {"an offset of 3 does not", at(2, 2, 3), at(2, 2, 0, -3), {}, "12-", 0},
      {"1 looks at 2 before 3", at(4, 1), at(4, 1, 20), at(4, 1, -20), "1-3", 1},
      {"2 looks at 1 before 3", at(4, 1, 20), at(4, 1), at(4, 1, -20), "-23", 2},
      {"3 looks at 2 before 1", at(4, 1, 20), at(4, 1, -20), at(4, 1), "1-3", 3},
      {"different cells", at(1, 1), at(1, 2), at(2, 1), "123", 0},
      {"off the grid too", at(6, 2), at(6, 2), {}, "1--", 1},
  };
  for (const auto& c : cases) {
    skarbit1 = c.s1, skarbit2 = c.s2, skarbit3 = c.s3;
    // One call has to settle the whole meeting. In the cases with three enemies in a cell one is
    // eaten and the third is left for a later frame.
    skarbit_ai();
    EXPECT_EQ(active(), c.left) << c.name;
    for (int i = 0; i < 3; ++i) {
      const skarbit_rec& r = *recs[i];
      // State 1 means eating an enemy and 2 eating the player; 0 is neither.
      EXPECT_EQ(r.state, i + 1 == c.eater ? 1 : 0) << c.name << ": record " << i + 1;
      if (r.kind == 0) {
        EXPECT_EQ(r.xoff, 0) << c.name;
        EXPECT_EQ(r.yoff, 0) << c.name;
      }
    }
  }
}

// An enemy already at a meal goes over to the new one without starting again: the state changes
// from 2 to 1 and yoff is cleared, while xoff and the timer carry on.
TEST_F(SkarbitAi, EaterKeepsItsXoffAndEatTimer) {
  skarbit1 = at(2, 2, -2, 2);
  skarbit1.eat_timer = 7;
  skarbit1.state = 2;
  skarbit2 = at(2, 2);
  skarbit_ai();
  EXPECT_EQ(skarbit1.state, 1);
  EXPECT_EQ(skarbit1.xoff, -2);
  EXPECT_EQ(skarbit1.yoff, 0);
  EXPECT_EQ(skarbit1.eat_timer, 8);  // counted on by this frame's drawing
}

TEST_F(SkarbitAi, SafetyBoxes) {
  // The box fields are column, row, life and spawn timer. A box takes an enemy when its life is
  // above 0, the cells match and the enemy is within 2 pixels of rest. The case with life 0 and a
  // running timer shows that a box still counting down has no effect.
  const struct {
    const char* name;
    skarbit_rec s;
    box_rec b1, b2;
    bool removed;
  } cases[] = {
      {"box1 on a resting enemy", at(3, 1), {3, 1, 5, 0}, {}, true},
      {"box2 on a resting enemy", at(3, 1), {}, {3, 1, 700, 0}, true},
      {"enemy in the last frame of its slide", at(3, 1, 0, -2), {3, 1, 2, 0}, {}, true},
      {"enemy still sliding in", at(3, 1, -10), {3, 1, 2, 0}, {}, false},
      {"absent box", at(3, 1), {3, 1, 0, 50}, {}, false},
      {"box on another cell", at(3, 1), {3, 2, 9, 0}, {1, 1, 9, 0}, false},
  };
  for (const auto& c : cases) {
    skarbit1 = c.s;
    box1 = c.b1, box2 = c.b2;
    skarbit_ai();
    EXPECT_EQ(skarbit1.kind == 0, c.removed) << c.name;
  }
}

TEST_F(SkarbitAi, MeetingThePlayer) {
  // The same 2 pixel limit decides when an enemy can eat the player, so offsets of -4 or 29 let
  // the player stand in the cell unharmed. An enemy busy with another enemy still catches the
  // player and changes from state 1 to 2.
  const struct {
    const char* name;
    int8_t xoff, yoff, state;
    int16_t px, py;
    bool eats;
  } cases[] = {
      {"player steps into a resting enemy's cell", 0, 0, 0, 2, 3, true},
      {"enemy in the last frame of its slide", 2, 0, 0, 2, 3, true},
      {"enemy in the last frame of a slide down", 0, -2, 0, 2, 3, true},
      {"enemy still sliding in", -4, 0, 0, 2, 3, false},
      {"enemy just stepped up", 0, 29, 0, 2, 3, false},
      {"enemy eating another enemy there", 1, 0, 1, 2, 3, true},
      {"player on a neighbouring cell", 0, 0, 0, 2, 2, false},
      {"player parked", 0, 0, 0, -2, -2, false},
  };
  for (const auto& c : cases) {
    skarbit2 = at(2, 3, c.xoff, c.yoff);
    // The record starts as a hunter so that the check on chaser below means something: catching
    // the player must turn it into a wanderer.
    skarbit2.kind = 3, skarbit2.chaser = 1, skarbit2.state = c.state;
    x = c.px, y = c.py;
    const uint8_t r = skarbit_ai();
    EXPECT_EQ(r, c.eats ? 2 : 0) << c.name;
    EXPECT_EQ(skarbit2.state, c.eats ? 2 : c.state) << c.name;
    if (c.eats) {
      EXPECT_EQ(skarbit2.xoff, 0) << c.name;
      EXPECT_EQ(skarbit2.yoff, 0) << c.name;
      EXPECT_EQ(skarbit2.chaser, 0) << c.name;
    }
  }
}

// The meeting is judged before the slide moves on. The third call begins at -4 and leaves the
// enemy at -2, and it is the fourth call that finds it within reach. Judged after the move, the
// third call would already return 2.
TEST_F(SkarbitAi, SlidingEnemyEatsThePlayerOnlyAsItArrives) {
  skarbit1 = at(2, 3, -8);
  x = 2, y = 3;
  EXPECT_EQ(skarbit_ai(), 0);  // -8 → -6
  EXPECT_EQ(skarbit_ai(), 0);  // -6 → -4
  EXPECT_EQ(skarbit_ai(), 0);  // -4 → -2
  EXPECT_EQ(skarbit_ai(), 2);
}

TEST_F(SkarbitAi, ResultIsTwoForTheWholeMeal) {
  skarbit3 = at(4, 0);
  x = 4, y = 0;
  int frames = 0;
  for (int f = 0; f < 80; ++f) {
    const bool eating = skarbit_ai() == 2;
    if (eating) {
      ++frames;
      x = y = -2;  // the player is taken off the board once caught, as the game does
    }
    // Calls 0 to 49 return 2. The last of them already clears the state and steps the enemy away,
    // so the result must reflect the meal as it stood before that frame's drawing ended it.
    EXPECT_EQ(eating, f < 50) << f;
    if (f == 49) {  // the meal is over: one step away from the cell
      EXPECT_EQ(skarbit3.state, 0);
      EXPECT_EQ(std::abs(skarbit3.col - 4) + std::abs(skarbit3.row - 0), 1);
    }
  }
  EXPECT_EQ(frames, 50);
}

TEST_F(SkarbitAi, RemovedEaterStillEatsThePlayerUntilItsMealEnds) {
  skarbit1 = at(1, 1);
  // The timer stands at 40 of 50, so ten calls are left of the meal. The box on the cell clears
  // the kind on the way, but state and timer run on, and the result stays 2 until they finish.
  skarbit1.state = 2, skarbit1.eat_timer = 40;
  box1 = {1, 1, 10, 0};
  int frames = 0;
  while (skarbit_ai() == 2 && frames < 100) ++frames;
  EXPECT_EQ(skarbit1.kind, 0);
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(skarbit1.state, 0);
}

TEST_F(SkarbitAi, EaterOfThePlayerEatsAnArrivalThenThePlayerAgain) {
  skarbit1 = at(2, 2);
  skarbit1.state = 2, skarbit1.eat_timer = 10;
  // The arrival is 30 pixels from rest, so it cannot eat the resting enemy and is eaten by it.
  skarbit2 = at(2, 2, -30);  // walks into the meal
  x = y = -2;                // the player is off the board
  EXPECT_EQ(skarbit_ai(), 0);
  EXPECT_EQ(skarbit1.state, 1);
  EXPECT_EQ(skarbit2.kind, 0);
  x = 2, y = 2;  // put back on its cell by the game
  EXPECT_EQ(skarbit_ai(), 2);
  EXPECT_EQ(skarbit1.state, 2);
  // Two calls take the timer from 10 to 12, although the state went from 2 to 1 and back.
  EXPECT_EQ(skarbit1.eat_timer, 12);  // one meal, counted on
}

TEST_F(SkarbitAi, PlayerOnABoxIsSafeForTheBoxsLife) {
  x = 2, y = 1;
  box1 = {0, 0, 0, 180};  // placed on the first frame
  rng_seed(7);
  int safe = 0;
  for (int f = 0; f < 900; ++f) {
    // The box is updated before the enemies, as its life must already count when they look at it:
    // on frame 0 it is placed and protects at once, and on the 820th frame it has gone before they
    // move.
    safety_box();
    // Placement picks a random cell, so the box is moved by hand onto the player's.
    if (f == 0) box1.col = 2, box1.row = 1;  // on the player's cell
    skarbit1 = at(2, 1);                     // a new enemy on the player every frame
    skarbit1.kind = static_cast<int8_t>(1 + f % 5);
    // Reached on the first frame without the box. The 819 frames before it match the presence
    // measured for a box in the safety tests.
    if (skarbit_ai() == 2) break;
    EXPECT_EQ(skarbit1.kind, 0);
    ++safe;
  }
  EXPECT_EQ(safe, 819);
  EXPECT_EQ(box1.life, 0);
}

// Finds a seed whose first draw below n is v, so a frame's first draw hits.
uint32_t seed_drawing(int n, int v) {
  // The search has no upper limit, so v must be a value that rnd(n) can give. The successful draw
  // has already been taken when the seed is returned, so the caller has to seed again to see it.
  for (uint32_t seed = 1;; ++seed) {
    rng_seed(seed);
    if (rnd(n) == v) return seed;
  }
}

TEST_F(SkarbitAi, AnnouncementIsARareDraw) {
  for (int8_t lv : {1, 15, 16, 60, 127}) {
    level = lv;
    // One value out of n announces an entry, and n shrinks as the level rises: on level 1 it is
    // 2997 out of 3357, on level 127 it is 2619 out of 2979.
    const int n = 3360 - 3 * lv, hit = 3000 - 3 * lv;
    skarbit1 = skarbit_rec{};
    // An idle record 1 takes the first draw of the frame for its entry, so choosing the seed
    // chooses the outcome.
    rng_seed(seed_drawing(n, hit));
    skarbit_ai();
    EXPECT_EQ(skarbit1.spawn_timer, 1) << int(lv);
    skarbit1 = skarbit_rec{};
    // The neighbouring value must not announce, which shows that a single value is meant and not a
    // range ending there.
    rng_seed(seed_drawing(n, hit + 1));
    skarbit_ai();
    EXPECT_EQ(skarbit1.spawn_timer, 0) << int(lv);
  }
}

TEST_F(SkarbitAi, AnnouncedEntryComesOnTheHundredAndEightiethFrame) {
  // The other two are active, so they take no entry draws. Their step timers go from -100 to 79
  // over the 179 calls here and never come due.
  skarbit2 = at(3, 2);
  skarbit3 = at(4, 2);
  skarbit1.spawn_timer = 1;  // announced in the last frame
  for (int f = 2; f < 180; ++f) {
    skarbit_ai();
    ASSERT_EQ(skarbit1.spawn_timer, f);
    ASSERT_EQ(skarbit1.kind, 0);
  }
  // The timer goes from 179 to 180, at which the enemy enters and the timer is cleared.
  skarbit_ai();
  EXPECT_NE(skarbit1.kind, 0);
  EXPECT_EQ(skarbit1.spawn_timer, 0);
}

// Pixels set in the frame inside and outside the warning column's place.
std::pair<int, int> warning_pixels() {
  // The column's place is x 4 to 11 and y 40 to 95, an area of 8 by 56 pixels.
  int in = 0, out = 0;
  for (int i = 0; i < frame_size; ++i) {
    if (!frame[i]) continue;
    const int px = i % 320, py = i / 320;
    (px >= 4 && px < 12 && py >= 40 && py < 96 ? in : out)++;
  }
  return {in, out};
}

TEST_F(SkarbitAi, WarningShowsWhileAnnouncedAndVanishesOnEntry) {
  draw_warning();
  EXPECT_EQ(warning_pixels(), std::make_pair(0, 0));
  // Two frames before entry: the next call leaves the timer at 179, the last value at which the
  // warning shows.
  skarbit3.spawn_timer = 178;
  skarbit_ai();
  ASSERT_EQ(skarbit3.spawn_timer, 179);
  draw_warning();
  const auto [in, out] = warning_pixels();
  EXPECT_GT(in, 40);
  EXPECT_EQ(out, 0);
  // The entry frame: the column is gone before it would be drawn.
  skarbit_ai();
  ASSERT_NE(skarbit3.kind, 0);
  // The frame still holds the earlier warning and may hold the new enemy, so it is wiped to leave
  // just what draw_warning adds.
  std::memset(frame, 0, frame_size);
  draw_warning();
  EXPECT_EQ(warning_pixels(), std::make_pair(0, 0));
}

TEST_F(SkarbitAi, StepCadence) {
  // The due values fit a threshold of 120 minus the level: 119 on level 1 and 110 on level 10. On
  // level 127 it is -7, so a timer of 0 is already due. The timer is signed, so one that has
  // wrapped to -20 must wait on level 1.
  const struct {
    const char* name;
    int8_t level, step_timer, xoff, state;
    bool attempts;  // a draw below 7 is taken
    bool moves;     // when that draw allows a step
  } cases[] = {
      {"due at 119 on level 1", 1, 119, 0, 0, true, true},
      {"not yet due at 118", 1, 118, 0, 0, false, false},
      {"due at 110 on level 10", 10, 110, 0, 0, true, true},
      {"sliding: the timer resets, no step", 1, 119, 10, 0, true, false},
      {"eating: the draw is taken, no step, no reset", 1, 125, 0, 1, true, false},
      {"wrapped below zero", 1, -20, 0, 0, false, false},
      {"level 127: due at once", 127, 0, 0, 0, true, true},
  };
  for (const auto& c : cases) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      level = c.level;
      // The first draw of the frame is skarbit1's step draw: it is active.
      rng_seed(seed);
      // The draw is looked at first and the generator seeded again, so skarbit_ai takes the same
      // one. Values 0 to 3 out of 0 to 6 allow the step.
      const bool allowed = c.attempts && rnd(7) <= 3;
      rng_seed(seed);
      skarbit1 = at(2, 2, c.xoff);
      skarbit1.step_timer = c.step_timer, skarbit1.state = c.state;
      skarbit2 = at(4, 4), skarbit3 = at(0, 0);
      skarbit_ai();
      // An allowed draw resets the timer even when a slide prevents the step, but not during a
      // meal.
      const bool reset = allowed && c.state == 0;
      // A reset timer reads 1 because the frame still counts it up from 0. In the level 127 case
      // both outcomes come to 1, and the column check alone tells them apart.
      EXPECT_EQ(skarbit1.step_timer, reset ? 1 : static_cast<int8_t>(c.step_timer + 1))
          << c.name << " seed " << seed;
      EXPECT_EQ(skarbit1.col, allowed && c.moves ? 3 : 2) << c.name << " seed " << seed;
    }
  }
}

// How many values the generator has given since it was seeded with seed.
int draws_since(uint32_t seed) {
  // Takes the next two values and replays the sequence from the seed until the same pair turns up.
  // With no draws made the pair is the first and second value and i is 0. A pair is used because a
  // single value may recur sooner. The generator is moved on by this, so the caller must seed it
  // again.
  const int v1 = rng_next(), v2 = rng_next();
  rng_seed(seed);
  int prev = rng_next();
  for (int i = 0; i < 100; ++i) {
    const int cur = rng_next();
    if (prev == v1 && cur == v2) return i;
    prev = cur;
  }
  return -1;
}

TEST_F(SkarbitAi, DrawsOfOneFrame) {
  // An idle record draws for its entry, any record whose step timer is due draws for a step, and a
  // meal draws twice for the shake. Three idle records, one of them due, therefore make 3 + 1 = 4
  // draws.
  skarbit_rec idle{}, idle_due{}, eating_due = at(1, 1), sliding_due = at(2, 2, 10);
  idle_due.step_timer = 119;
  eating_due.state = 1, eating_due.step_timer = 119;
  sliding_due.step_timer = 119;
  const struct {
    const char* name;
    skarbit_rec s1, s2, s3;
    int draws;
  } cases[] = {
      {"three at rest, not due", at(0, 0), at(1, 0), at(2, 0), 0},
      {"idle: the entry draw", idle, at(1, 0), at(2, 0), 1},
      {"idle and due: entry and step draws", idle_due, at(1, 0), at(2, 0), 2},
      {"eating and due: step draw, then the shake", eating_due, at(1, 0), at(2, 0), 3},
      {"sliding and due: the step draw only", sliding_due, at(1, 0), at(2, 0), 1},
      {"all idle", idle, idle, idle_due, 4},
  };
  for (const auto& c : cases) {
    skarbit1 = c.s1, skarbit2 = c.s2, skarbit3 = c.s3;
    rng_seed(5);
    skarbit_ai();
    EXPECT_EQ(draws_since(5), c.draws) << c.name;
  }
}

TEST_F(SkarbitAi, StepTimerWrapsWhileIdle) {
  skarbit1.step_timer = 127;
  skarbit2 = at(0, 0);
  skarbit2.step_timer = 126;
  skarbit_ai();
  EXPECT_EQ(skarbit1.step_timer, -128);
  // At 126 the active enemy is due, and an allowed draw would reset its timer to 1. The 127
  // expected here thus depends on the fixture's seed giving a draw that refuses the step.
  EXPECT_EQ(skarbit2.step_timer, 127);
}

}  // namespace
