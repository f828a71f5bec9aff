// The two safety grids: their countdown, placement, lifetime and outline.
#include "enemies/safety.h"

#include <array>
#include <cstring>
#include <initializer_list>

#include "gfx/pitch.h"
#include "gfx/sprite.h"
#include "platform/pc/rng.h"

// Runs two grids through the same cycle: an absent grid gathers random ticks, lands on a random
// cell at its threshold, then ages until it is absent again. safety_box advances the cycle once
// per call, copies the outline into the shared canvas spr and draws the live grids from it. The
// records are global because skarbit_ai reads their life and cell to remove enemies that meet
// them.
box_rec box1, box2;

namespace {

// The outline, canvas columns 3..37 and rows 3..26.
// W white (15), d dark grey (19), g grey (23), '.' transparent.
constexpr int outline_col = 3;
constexpr int outline_row = 3;
constexpr const char* outline[] = {
    "gWWWWWWWdddddddddddddddddddWWWWWWWg",  // row 3
    "Wg...............................gW",  // row 4
    "W.................................W",  // row 5
    "W.................................W",  //
    "W.................................W",  //
    "W.................................W",  //
    "W.................................W",  //
    "W.................................W",  // row 10
    "d.................................d",  // row 11
    "d.................................d",  //
    "d.................................d",  //
    "d.................................d",  //
    "d.................................d",  //
    "d.................................d",  //
    "d.................................d",  //
    "d.................................d",  // row 18
    "W.................................W",  // row 19
    "W.................................W",  //
    "W.................................W",  //
    "W.................................W",  //
    "W.................................W",  //
    "W.................................W",  // row 24
    "Wg...............................gW",  // row 25
    "gWWWWWWWdddddddddddddddddddWWWWWWWg",  // row 26
};

uint8_t colour_of(char c) {
  switch (c) {
    case 'W':
      return 15;
    case 'd':
      return 19;
    case 'g':
      return 23;
    default:
      return 0;
  }
}

// A grid placed with life 1 is aged to 2 in the same call, so it shows for lives 2 to 820, 819
// calls; 821 becomes 0. An absent grid stays at 0.
void age(box_rec& b) {
  if (b.life > 0) b.life = static_cast<int16_t>(b.life + 1);
  if (b.life > 820) b.life = 0;
}

void place_if_due(box_rec& b, int threshold) {
  if (b.spawn_timer < threshold) return;
  b.col = static_cast<int8_t>(rnd(6));
  b.row = static_cast<int8_t>(rnd(5));
  // The timer gains ticks only while life is 0, so a live grid is not moved before it expires.
  b.spawn_timer = 0;
  b.life = 1;
}

}  // namespace

void draw_safe() {
  // The outline never changes: it is laid out on a canvas of its own once,
  // and copied from there.
  static const std::array<uint8_t, sizeof spr> canvas = [] {
    std::array<uint8_t, sizeof spr> c{};
    int r = outline_row;
    for (const char* line : outline) {
      // The canvas is stored column by column: the first letter, at column 3 and row 3, lands at 3
      // * spr_h + 3.
      for (int k = 0; line[k] != '\0'; ++k) c[(outline_col + k) * spr_h + r] = colour_of(line[k]);
      ++r;
    }
    return c;
  }();
  std::memcpy(spr, canvas.data(), sizeof spr);
}

void safety_box() {
  for (box_rec* b : {&box1, &box2}) {
    if (b->life == 0 && rnd(9) == 3) b->spawn_timer = static_cast<int16_t>(b->spawn_timer + 1);
  }
  place_if_due(box1, 180);
  place_if_due(box2, 270);
  age(box1);
  age(box2);
  // drawsprite is given only a position, so the outline must be in spr before the loop below.
  draw_safe();
  for (const box_rec* b : {&box1, &box2}) {
    if (b->life > 0)
      drawsprite(static_cast<int16_t>(board_pitch_x * b->col + 17),
                 static_cast<int16_t>(board_pitch_y * b->row + 16));
  }
}
