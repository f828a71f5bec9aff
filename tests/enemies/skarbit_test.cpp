// One enemy on its own: entry, steps, slides, drawing and eating.
#include "enemies/skarbit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "enemies/images.h"
#include "frame_fixture.h"
#include "game/state.h"
#include "gfx/frame.h"
#include "gfx/sprite.h"
#include "platform/pc/rng.h"

namespace {

// The functions under test take no argument and work on the record that skarbit points to, so the
// fixture aims it at skarbit1 and the tests set up and inspect that record. The player is parked
// off the grid and the seed is fixed.
struct Skarbit : frame_fixture {
  void SetUp() override {
    frame_fixture::SetUp();
    skarbit1 = skarbit2 = skarbit3 = skarbit_rec{};
    skarbit = &skarbit1;
    x = y = -2;
    rng_seed(1);
  }
  // Runs display_skarbit until the enemy is at rest; the number of frames.
  static int slide() {
    int frames = 0;
    // The cap ends the loop if an offset never reaches zero; the longest slide tested takes 21
    // frames.
    while ((skarbit->xoff != 0 || skarbit->yoff != 0) && frames < 100) {
      display_skarbit();
      ++frames;
    }
    return frames;
  }
};

skarbit_rec resting(int8_t kind, int8_t col, int8_t row, int8_t dir = 3) {
  skarbit_rec s{};
  s.kind = kind, s.col = col, s.row = row, s.dir = dir;
  // Kinds 3 and 5 are the hunters, marked the same way make_skarbit marks them on entry.
  s.chaser = (kind == 3 || kind == 5) ? 1 : 0;
  return s;
}

// Which way the record went from (col, row): U, D, L, R or '-' for no step.
char went(const skarbit_rec& s, int col, int row) {
  // A step changes one coordinate, so once the column is found unchanged the row alone gives the
  // direction.
  if (s.col == col && s.row == row) return '-';
  if (s.col == col) return s.row < row ? 'U' : 'D';
  return s.col < col ? 'L' : 'R';
}

TEST_F(Skarbit, EntryKindsComeInTheirShares) {
  int count[6] = {};
  const int entries = 20000;
  for (int i = 0; i < entries; ++i) {
    // make_skarbit leaves an active record alone, so without this the first enemy would be counted
    // 20000 times.
    skarbit1.kind = 0;
    make_skarbit();
    ASSERT_GE(skarbit1.kind, 1);
    ASSERT_LE(skarbit1.kind, 5);
    ++count[skarbit1.kind];
    EXPECT_EQ(skarbit1.chaser, skarbit1.kind == 3 || skarbit1.kind == 5);
  }
  const double share[6] = {0, 0.3, 0.2, 0.2, 0.2, 0.1};
  // The tolerance is 300 entries out of 20000: kind 1 must come between 5700 and 6300 times.
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(count[k] / double(entries), share[k], 0.015) << k;
}

TEST_F(Skarbit, EntersAtAnEdgeHeadingIntoTheGrid) {
  std::set<std::pair<int, int>> cells;
  for (int i = 0; i < 5000; ++i) {
    skarbit1 = skarbit_rec{};
    // Values that an entry must leave as they are; the checks at the end of the loop look for
    // them.
    skarbit1.step_timer = 77, skarbit1.spawn_timer = 12, skarbit1.eat_timer = 5;
    make_skarbit();
    const skarbit_rec& s = skarbit1;
    cells.insert({s.col, s.row});
    // The side columns are tested before the rows because a corner belongs to both. An enemy at
    // (0, 0) must come in from the left, not from above.
    if (s.col == 0) {
      EXPECT_EQ(s.dir, 3);
      EXPECT_EQ(s.xoff, -41);
      EXPECT_EQ(s.yoff, 0);
    } else if (s.col == 5) {
      EXPECT_EQ(s.dir, 4);
      EXPECT_EQ(s.xoff, 41);
      EXPECT_EQ(s.yoff, 0);
    } else {
      ASSERT_TRUE(s.row == 0 || s.row == 4) << int(s.row);
      EXPECT_EQ(s.dir, s.row == 0 ? 2 : 1);
      // The offset lies on the side the enemy comes from: at the top it starts 30 pixels above its
      // cell and heads down.
      EXPECT_EQ(s.yoff, s.row == 0 ? -30 : 30);
      EXPECT_EQ(s.xoff, 0);
    }
    ASSERT_GE(s.row, 0);
    ASSERT_LE(s.row, 4);
    EXPECT_EQ(s.step_timer, 77);
    EXPECT_EQ(s.spawn_timer, 12);
    EXPECT_EQ(s.eat_timer, 5);
  }
  // Every cell of the border, corners entered from the side.
  EXPECT_EQ(cells.size(), 18u);
}

TEST_F(Skarbit, ActiveRecordIsNotRemade) {
  skarbit1 = resting(2, 3, 3, 1);
  const skarbit_rec before = skarbit1;
  make_skarbit();
  EXPECT_EQ(std::memcmp(&before, &skarbit1, sizeof before), 0);
  // SetUp seeded with 1, so if make_skarbit drew nothing this is the first value of that sequence,
  // which the next two lines reproduce.
  const int next = rng_next();
  rng_seed(1);
  EXPECT_EQ(next, rng_next());  // no draw was taken
}

TEST_F(Skarbit, SlidesLastTheirFrames) {
  // A slide covers 2 pixels a frame and an odd rest takes one frame more: 41 needs 21 frames and
  // 29 needs 15, as many as 30.
  const struct {
    int8_t xoff, yoff;
    int frames;
  } cases[] = {{-41, 0, 21}, {41, 0, 21}, {0, -30, 15}, {0, 30, 15},
               {-40, 0, 20}, {40, 0, 20}, {0, -29, 15}, {0, 29, 15}};
  for (const auto& c : cases) {
    skarbit1 = resting(1, 2, 2);
    skarbit1.xoff = c.xoff, skarbit1.yoff = c.yoff;
    EXPECT_EQ(slide(), c.frames) << int(c.xoff) << "," << int(c.yoff);
  }
}

TEST_F(Skarbit, StepsChangeTheCellAndStartTheSlide) {
  // The cell changes at once and the offset then runs back to zero. Cells lie 47 by 34 pixels
  // apart but the slide starts 40 or 29 away, so the picture jumps the difference: stepping right
  // from column 2 moves it from x 111 to 118, and the slide covers the other 40.
  const struct {
    int8_t dir;
    int8_t col, row, xoff, yoff;
  } cases[] = {{1, 2, 1, 0, 29}, {2, 2, 3, 0, -29}, {3, 3, 2, -40, 0}, {4, 1, 2, 40, 0}};
  for (const auto& c : cases) {
    skarbit1 = resting(1, 2, 2, c.dir);
    move_skarbit();
    EXPECT_EQ(skarbit1.col, c.col) << int(c.dir);
    EXPECT_EQ(skarbit1.row, c.row) << int(c.dir);
    EXPECT_EQ(skarbit1.xoff, c.xoff) << int(c.dir);
    EXPECT_EQ(skarbit1.yoff, c.yoff) << int(c.dir);
  }
}

TEST_F(Skarbit, StraightWalkersCrossLeaveAndAreRetired) {
  const struct {
    int8_t col, row, dir, xoff, yoff;
    std::vector<std::pair<int, int>> path;
  } walks[] = {
      {3, 0, 2, 0, -30, {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}},
      {0, 2, 3, -41, 0, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}},
      {5, 4, 4, 41, 0, {{5, 4}, {4, 4}, {3, 4}, {2, 4}, {1, 4}, {0, 4}, {-1, 4}}},
      {2, 4, 1, 0, 30, {{2, 4}, {2, 3}, {2, 2}, {2, 1}, {2, 0}, {2, -1}}},
  };
  for (int8_t kind : {1, 2}) {
    for (const auto& w : walks) {
      skarbit1 = resting(kind, w.col, w.row, w.dir);
      skarbit1.xoff = w.xoff, skarbit1.yoff = w.yoff;
      std::vector<std::pair<int, int>> path;
      // The position is recorded between the slide and the next step, so each path ends with the
      // cell just off the grid. There the enemy comes to rest, and the following move_skarbit
      // retires it. The cap of 20 stops a walker that is never retired.
      for (int i = 0; i < 20 && skarbit1.kind != 0; ++i) {
        slide();
        path.push_back({skarbit1.col, skarbit1.row});
        move_skarbit();
      }
      EXPECT_EQ(path, w.path) << int(kind) << " from " << int(w.col) << "," << int(w.row);
      EXPECT_EQ(skarbit1.kind, 0);
      EXPECT_EQ(skarbit1.xoff, 0);
      EXPECT_EQ(skarbit1.yoff, 0);
    }
  }
}

TEST_F(Skarbit, StepAttemptDuringASlideDoesNothing) {
  // Any offset other than zero blocks the step. The last two cases lie off the grid and must not
  // be retired either before their slide has ended.
  const struct {
    int8_t col, row, xoff, yoff;
  } cases[] = {{2, 2, 2, 0}, {2, 2, 0, -2}, {2, 2, -40, 0}, {6, 2, 1, 0}, {3, -1, 0, 5}};
  for (int8_t kind : {1, 3, 4}) {
    for (const auto& c : cases) {
      skarbit1 = resting(kind, c.col, c.row);
      skarbit1.xoff = c.xoff, skarbit1.yoff = c.yoff;
      const skarbit_rec before = skarbit1;
      move_skarbit();
      EXPECT_EQ(std::memcmp(&before, &skarbit1, sizeof before), 0) << int(kind);
    }
  }
}

TEST_F(Skarbit, EnemyRestingOffTheGridIsRetired) {
  for (auto [col, row] : {std::pair{-1, 2}, {6, 0}, {2, -1}, {4, 5}}) {
    skarbit1 = resting(4, col, row);
    move_skarbit();
    EXPECT_EQ(skarbit1.kind, 0);
    // Retiring clears the kind but leaves the cell as it was.
    EXPECT_EQ(skarbit1.col, col);
    EXPECT_EQ(skarbit1.row, row);
  }
}

// Whether the next step attempt of a hunter under this seed is a hunting one.
bool hunts(uint32_t seed) {
  // A hunter's first draw decides: 0 to 4 hunt and 5 wanders. Seeding again afterwards lets
  // move_skarbit take the same draw.
  rng_seed(seed);
  const bool h = rnd(6) <= 4;
  rng_seed(seed);
  return h;
}

TEST_F(Skarbit, HuntingStepsGoTowardsThePlayer) {
  // With the player in the same row the hunter may also stay put, shown as '-', while in the same
  // column it always moves up or down. A parked player at (-2, -2) is still hunted, which draws
  // the hunter left or up, even off the grid from (0, 0).
  const struct {
    const char* name;
    int8_t col, row;
    int16_t px, py;
    std::set<char> ways;
  } cases[] = {
      {"on the player's cell", 2, 2, 2, 2, {'-'}},
      {"player below, same column", 3, 0, 3, 4, {'D'}},
      {"player above, same column", 3, 4, 3, 1, {'U'}},
      {"player up-left", 4, 3, 1, 1, {'L', 'U'}},
      {"player down-right", 1, 1, 4, 3, {'R', 'D'}},
      {"player left, same row", 4, 2, 0, 2, {'L', '-'}},
      {"player right, same row", 1, 2, 5, 2, {'R', '-'}},
      {"player parked", 2, 2, -2, -2, {'L', 'U'}},
      {"player parked, hunter on row 0", 0, 0, -2, -2, {'L', 'U'}},
  };
  for (const auto& c : cases) {
    std::set<char> seen_hunting, seen_wandering;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
      for (int8_t kind : {3, 5}) {
        const bool hunting = hunts(seed);
        skarbit1 = resting(kind, c.col, c.row);
        x = c.px, y = c.py;
        move_skarbit();
        (hunting ? seen_hunting : seen_wandering).insert(went(skarbit1, c.col, c.row));
      }
    }
    // The whole set is compared, so each listed way must turn up at least once over the 400 seeds
    // and no other way may. Seeds that wander are kept apart, since they can go in all four
    // directions.
    EXPECT_EQ(seen_hunting, c.ways) << c.name;
    EXPECT_EQ(seen_wandering, (std::set<char>{'U', 'D', 'L', 'R'})) << c.name;
  }
}

TEST_F(Skarbit, WanderersAlwaysTakeARandomStep) {
  x = 2, y = 2;
  // Kind 4 is not a hunter from the start; 3 and 5 are made to wander by clearing chaser below.
  for (int8_t kind : {3, 4, 5}) {
    std::set<char> seen;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      rng_seed(seed);
      skarbit1 = resting(kind, 2, 2);
      skarbit1.chaser = 0;  // a hunter that has eaten the player wanders
      move_skarbit();
      seen.insert(went(skarbit1, 2, 2));
    }
    EXPECT_EQ(seen, (std::set<char>{'U', 'D', 'L', 'R'})) << int(kind);
  }
}

// The frame as a picture drawn by loading image n and drawing it at (px, py).
std::vector<uint8_t> picture(int n, int px, int py) {
  // The current frame is put back before returning, so the caller can still compare it. The canvas
  // is not restored and keeps image n.
  std::vector<uint8_t> saved(frame, frame + frame_size);
  std::memset(frame, 0, frame_size);
  skarbit_image(n)();
  drawsprite(static_cast<int16_t>(px), static_cast<int16_t>(py));
  std::vector<uint8_t> pic(frame, frame + frame_size);
  std::memcpy(frame, saved.data(), frame_size);
  return pic;
}

TEST_F(Skarbit, ImageByKindAndHorizontalSlide) {
  // The sign of xoff picks the view: positive, sliding left, gives the second image of the kind
  // and negative the third. Vertical slides keep the first.
  const struct {
    int8_t xoff, yoff;
    int image_of_kind;  // 3k - 2, 3k - 1 or 3k, as 0, 1 or 2
  } cases[] = {{0, 0, 0}, {0, 21, 0}, {0, -9, 0}, {12, 0, 1}, {-12, 0, 2}};
  for (int8_t kind = 1; kind <= 5; ++kind) {
    for (const auto& c : cases) {
      std::memset(frame, 0, frame_size);
      skarbit1 = resting(kind, 2, 1);
      skarbit1.xoff = c.xoff, skarbit1.yoff = c.yoff;
      display_skarbit();
      // Kind 2 with xoff 12 expects image 5 at x 94 + 17 + 12 = 123 and y 51. The offset is the
      // one from before the call, as the enemy is drawn first and moved afterwards.
      const auto expected =
          picture(3 * kind - 2 + c.image_of_kind, 47 * 2 + 17 + c.xoff, 34 * 1 + 17 + c.yoff);
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), frame))
          << "kind " << int(kind) << " xoff " << int(c.xoff) << " yoff " << int(c.yoff);
    }
  }
}

// Starts inverted, so a frame with no pixels leaves x1 at -1, which the last test uses to tell
// that nothing was drawn.
struct box {
  int x0 = 320, y0 = 200, x1 = -1, y1 = -1;
};

box drawn_box() {
  box b;
  for (int i = 0; i < frame_size; ++i) {
    if (!frame[i]) continue;
    b.x0 = std::min(b.x0, i % 320), b.x1 = std::max(b.x1, i % 320);
    b.y0 = std::min(b.y0, i / 320), b.y1 = std::max(b.y1, i / 320);
  }
  return b;
}

TEST_F(Skarbit, EatingShakesForFiftyFramesThenSteps) {
  std::set<char> after;
  std::set<std::pair<int, int>> shakes;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // The first frame's shake: b (down) is drawn before a (across).
    rng_seed(seed);
    // The initialisers run from left to right, so down gets the first draw and across the second.
    const int down = rnd(6), across = rnd(6);
    rng_seed(seed);
    skarbit1 = resting(3, 2, 2);
    // Odd seeds eat an enemy and even ones the player, so both meals must last and shake alike.
    skarbit1.state = static_cast<int8_t>(seed % 2 ? 1 : 2);
    skarbit1.xoff = 2;  // left over from the slide: neither used nor changed
    // The bounds of the unshaken picture. Kind 3 with a positive xoff uses image 3 * 3 - 1 = 8,
    // drawn at the cell without the leftover 2 pixels.
    const box rest = [] {
      std::memset(frame, 0, frame_size);
      skarbit_image(8)();  // the side view, by the sign of xoff
      drawsprite(47 * 2 + 17, 34 * 2 + 17);
      return drawn_box();
    }();
    for (int f = 1; f < 50; ++f) {
      std::memset(frame, 0, frame_size);
      display_skarbit();
      ASSERT_EQ(skarbit1.eat_timer, f);
      ASSERT_EQ(skarbit1.xoff, 2);
      const box b = drawn_box();
      const int dx = b.x0 - rest.x0, dy = b.y0 - rest.y0;
      // Each shake is a draw from 0 to 5 less 3, which is why it reaches one pixel further left
      // and up than right and down.
      ASSERT_TRUE(dx >= -3 && dx <= 2 && dy >= -3 && dy <= 2) << dx << "," << dy;
      shakes.insert({dx, dy});
      if (f == 1) {
        EXPECT_EQ(dx, across - 3);
        EXPECT_EQ(dy, down - 3);
      }
    }
    display_skarbit();  // the fiftieth frame ends the meal
    EXPECT_EQ(skarbit1.state, 0);
    EXPECT_EQ(skarbit1.eat_timer, 0);
    const char w = went(skarbit1, 2, 2);
    after.insert(w);
    // The step is taken after the drawing, so the slide still has its full length of 40 or 29. It
    // also replaces the leftover xoff of 2, which is 0 after a vertical step.
    EXPECT_EQ(skarbit1.xoff, w == 'L' ? 40 : w == 'R' ? -40 : 0);
    EXPECT_EQ(skarbit1.yoff, w == 'U' ? 29 : w == 'D' ? -29 : 0);
  }
  // Hunting the parked player leads left or up, so down and right show that random steps occur
  // here too.
  EXPECT_EQ(after, (std::set<char>{'U', 'D', 'L', 'R'}));
  // Six offsets across times six down, gathered over 40 seeds with 49 frames each.
  EXPECT_EQ(shakes.size(), 36u);  // every offset from -3 to +2 each way
}

TEST_F(Skarbit, InactiveOrUnknownKindIsNotDrawnAndDoesNotMove) {
  // Zero is the idle record; the others lie outside kinds 1 to 5, up to both ends of the signed
  // byte.
  for (int8_t kind : {0, 6, 127, -1, -128}) {
    std::memset(frame, 0, frame_size);
    skarbit1 = resting(kind, 2, 2);
    skarbit1.xoff = 20, skarbit1.yoff = -9;
    display_skarbit();
    move_skarbit();
    EXPECT_EQ(drawn_box().x1, -1) << int(kind);
    // The offsets must stand still as well: a record that is not drawn does not slide.
    EXPECT_EQ(skarbit1.xoff, 20);
    EXPECT_EQ(skarbit1.yoff, -9);
    EXPECT_EQ(skarbit1.col, 2);
    // Still eating: its meal is counted out, unseen.
    skarbit1.state = 2;
    // Two frames short of the end: the first call counts to 49 and the second reaches 50 and
    // clears the state.
    skarbit1.eat_timer = 48;
    display_skarbit();
    EXPECT_EQ(skarbit1.eat_timer, 49);
    display_skarbit();
    EXPECT_EQ(skarbit1.state, 0);
    EXPECT_EQ(drawn_box().x1, -1) << int(kind);
  }
}

}  // namespace
