// The enemies' turn in a game frame: meetings, the entry schedule, the step
// cadence and the drawing; and the warning column of an announced entry.
#include <initializer_list>

#include "enemies/safety.h"
#include "enemies/skarbit.h"
#include "game/state.h"
#include "gfx/font.h"
#include "platform/pc/rng.h"

namespace {

bool active(const skarbit_rec& s) { return s.kind >= 1 && s.kind <= 5; }

// Only the moving enemy's own offsets count: it meets a cell when it rests
// there or is in the last frame of its slide into it.
bool meets(const skarbit_rec& s, int c, int r) {
  return s.col == c && s.row == r && s.xoff >= -2 && s.xoff <= 2 && s.yoff >= -2 && s.yoff <= 2;
}

void eat_other_enemy(skarbit_rec& s, skarbit_rec& first, skarbit_rec& second) {
  for (skarbit_rec* o : {&first, &second}) {
    if (active(*o) && meets(s, o->col, o->row)) {
      o->kind = 0;
      o->xoff = o->yoff = 0;
      s.state = 1;
      s.yoff = 0;
      return;
    }
  }
}

void touch_boxes(skarbit_rec& s) {
  for (const box_rec* b : {&box1, &box2}) {
    if (active(s) && b->life > 0 && meets(s, b->col, b->row)) s.kind = 0;
  }
}

void count_towards_entry(skarbit_rec& s) {
  bool counted = false;
  if (!active(s) && rnd(3360 - 3 * level) == 3000 - 3 * level) {
    s.spawn_timer = static_cast<int16_t>(s.spawn_timer + 1);
    counted = true;
  }
  if (!counted && s.spawn_timer > 0) s.spawn_timer = static_cast<int16_t>(s.spawn_timer + 1);
  if (s.spawn_timer >= 180) {
    make_skarbit();
    s.spawn_timer = 0;
  }
}

}  // namespace

uint8_t skarbit_ai() {
  uint8_t result = 0;
  struct turn {
    skarbit_rec* self;
    skarbit_rec* first;
    skarbit_rec* second;
  };
  const turn turns[3] = {{&skarbit1, &skarbit2, &skarbit3},
                         {&skarbit2, &skarbit1, &skarbit3},
                         {&skarbit3, &skarbit2, &skarbit1}};
  for (const turn& t : turns) {
    skarbit = t.self;
    skarbit_rec& s = *skarbit;
    if (active(s)) eat_other_enemy(s, *t.first, *t.second);
    touch_boxes(s);
    if (active(s) && meets(s, x, y)) {
      s.state = 2;
      s.xoff = s.yoff = 0;
      s.chaser = 0;
    }
    count_towards_entry(s);
    if (s.step_timer >= 120 - level && rnd(7) <= 3 && active(s) && s.state == 0) {
      move_skarbit();
      s.step_timer = 0;
    }
    if (s.state == 2) result = 2;
    display_skarbit();
    s.step_timer = static_cast<int8_t>(s.step_timer + 1);
  }
  return result;
}

void draw_warning() {
  for (const skarbit_rec* s : {&skarbit1, &skarbit2, &skarbit3}) {
    if (s->spawn_timer > 0) {
      gprintf("\x7f\n\r\x80\n\r\x81\n\r\x82", 4, 40, 15);
      return;
    }
  }
}
