// The three enemy records and what one enemy does: enter at an edge, take a
// step, slide into its cell, shake while it eats.
#include "enemies/skarbit.h"

#include "enemies/images.h"
#include "game/state.h"
#include "gfx/pitch.h"
#include "gfx/sprite.h"
#include "platform/pc/rng.h"

skarbit_rec skarbit1, skarbit2, skarbit3;
skarbit_rec* skarbit = &skarbit1;

namespace {

enum heading : int8_t { up = 1, down = 2, right = 3, left = 4 };

bool known_kind(int8_t kind) { return kind >= 1 && kind <= 5; }

// Changes the cell at once and starts the slide from near the old cell.
// No bounds check: an enemy may step off the grid and is retired there.
void step(int8_t dir) {
  skarbit_rec& s = *skarbit;
  switch (dir) {
    case up:
      s.row = static_cast<int8_t>(s.row - 1);
      s.yoff = 29;
      break;
    case down:
      s.row = static_cast<int8_t>(s.row + 1);
      s.yoff = -29;
      break;
    case right:
      s.col = static_cast<int8_t>(s.col + 1);
      s.xoff = -40;
      break;
    case left:
      s.col = static_cast<int8_t>(s.col - 1);
      s.xoff = 40;
      break;
    default:
      break;
  }
}

void random_step() {
  if (rnd(2) == 1)
    step(rnd(2) == 1 ? right : left);
  else
    step(rnd(2) == 1 ? down : up);
}

// Towards the player cell; the coin tosses are drawn only where they matter.
void hunting_step() {
  const skarbit_rec& s = *skarbit;
  if (s.col > x && rnd(2) == 1)
    step(left);
  else if (s.row > y)
    step(up);
  else if (s.col < x && rnd(2) == 1)
    step(right);
  else if (s.row < y)
    step(down);
}

// One offset moves 2 pixels towards 0, the first of xoff > 0, yoff > 0,
// xoff < 0, yoff < 0 that applies.
void advance_slide() {
  skarbit_rec& s = *skarbit;
  auto towards_zero = [](int8_t& v) {
    v = static_cast<int8_t>(v > 0 ? (v > 2 ? v - 2 : 0) : (v < -2 ? v + 2 : 0));
  };
  if (s.xoff > 0)
    towards_zero(s.xoff);
  else if (s.yoff > 0)
    towards_zero(s.yoff);
  else if (s.xoff < 0)
    towards_zero(s.xoff);
  else if (s.yoff < 0)
    towards_zero(s.yoff);
}

}  // namespace

void make_skarbit() {
  skarbit_rec& s = *skarbit;
  if (s.kind != 0) return;
  static constexpr int8_t kind_of_draw[10] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 5};
  s.kind = kind_of_draw[rnd(10)];
  s.chaser = (s.kind == 3 || s.kind == 5) ? 1 : 0;
  s.col = static_cast<int8_t>(rnd(6));
  if (s.col == 0) {
    s.row = static_cast<int8_t>(rnd(5));
    s.dir = right;
    s.xoff = -41;
  } else if (s.col == 5) {
    s.row = static_cast<int8_t>(rnd(5));
    s.dir = left;
    s.xoff = 41;
  } else if (rnd(2) == 1) {
    s.row = 0;
    s.dir = down;
    s.yoff = -30;
  } else {
    s.row = 4;
    s.dir = up;
    s.yoff = 30;
  }
}

void move_skarbit() {
  skarbit_rec& s = *skarbit;
  if (!known_kind(s.kind) || s.xoff != 0 || s.yoff != 0) return;
  if (s.col < 0 || s.col > 5 || s.row < 0 || s.row > 4) {
    s.kind = 0;
    s.xoff = s.yoff = 0;
    return;
  }
  if (s.kind <= 2) {
    step(s.dir);
  } else if (s.chaser == 1 && rnd(6) <= 4) {
    hunting_step();
  } else {
    random_step();
  }
}

void display_skarbit() {
  skarbit_rec& s = *skarbit;
  const bool drawn = known_kind(s.kind);
  if (drawn) {
    const int first = 3 * s.kind - 2;
    load_skarbit(s.xoff == 0 ? first : s.xoff > 0 ? first + 1 : first + 2);
  }
  if (s.state == 1 || s.state == 2) {
    if (drawn) {
      const int b = rnd(6);
      const int a = rnd(6);
      drawsprite(static_cast<int16_t>(board_pitch_x * s.col + 14 + a),
                 static_cast<int16_t>(board_pitch_y * s.row + 14 + b));
    }
    s.eat_timer = static_cast<int8_t>(s.eat_timer + 1);
  } else if (drawn) {
    drawsprite(static_cast<int16_t>(board_pitch_x * s.col + 17 + s.xoff),
               static_cast<int16_t>(board_pitch_y * s.row + 17 + s.yoff));
    advance_slide();
  }
  if (s.eat_timer == 50) {
    s.state = 0;
    s.eat_timer = 0;
    s.xoff = s.yoff = 0;
    static constexpr int8_t after_meal[4] = {up, down, right, left};
    step(after_meal[rnd(4)]);
  }
}
