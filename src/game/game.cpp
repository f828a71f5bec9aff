// The game set-up and the game screen: the fixed order of work in every
// frame, the player's death and return, and the keys the game takes.
#include "game/game.h"

#include <cstdio>

#include "enemies/safety.h"
#include "enemies/skarbit.h"
#include "game/game_kinds.h"
#include "game/player.h"
#include "game/state.h"
#include "game/status.h"
#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/furniture.h"
#include "halloffame/halloffame.h"
#include "input/keyboard.h"
#include "puzzle/board.h"
#include "shell/shell.h"

// Sets up a game and runs its frames. game_screen works in a fixed order and returns after taking
// a key or when the game ends, so play continues only if it is called again. The parts share
// global state: a result of 2 from skarbit_ai leads to caught, which parks the player off the
// board until the result is 0.
void set_rule_title(uint8_t kind) {
  if (is_rule(kind)) std::snprintf(rule_title, sizeof rule_title, game_kinds[kind].title, target);
}

void game_setup() {
  target = first_target(game_type);
  level = 1;
  lives = 3;
  score = 0;
  // The other fields need no reset, since make_skarbit sets them when it gives a record its kind.
  for (skarbit_rec* s : {&skarbit1, &skarbit2, &skarbit3}) {
    s->kind = s->xoff = s->yoff = s->step_timer = 0;
    s->spawn_timer = 0;
    s->state = s->eat_timer = 0;
  }
  x = 1;
  y = 1;
  player_pose = move_dx = move_dy = move_xoff = move_yoff = eat_count = 0;
  parked = 0;
  saved_x = saved_y = -2;
  set_rule_title(generate(grade, target, game_type));
  kbinpt = 0;
}

namespace {

void quit_question() {
  delay_keys();
  quit_choice = 1;
  for (;;) {
    rect_fill(10, 85, 310, 135, 9);
    rect(10, 85, 310, 135, 1);
    gprintf("Are you sure you want to quit?", 24, 94, 15);
    if (quit_choice == 0)
      rect_fill(69, 108, 98, 121, 7);
    else
      rect_fill(197, 108, 218, 121, 7);
    gprintf("Yes             No", 72, 108, 15);
    redraw();
    int16_t k = kbinpt;
    if (k == sc_left) quit_choice = 0;
    if (k == sc_right) quit_choice = 1;
    // Esc answers No even while Yes is highlighted; Enter keeps the current choice.
    if (k == sc_esc) {
      quit_choice = 1;
      break;
    }
    if (k == sc_enter) break;
  }
  if (quit_choice == 0) {
    refresh(0);
    screen = screen_menu;
    add_score(score, game_type);
  }
  delay_keys();
}

void take_key() {
  switch (kbinpt) {
    case sc_esc:
      quit_question();
      break;
    case sc_enter:
      alert_box("Paused - Press any key to continue", 24);
      break;
    case sc_space:
      if (board[x][y].key != 0) player_pose = 3;
      break;
    case sc_up:
    case sc_left:
    case sc_right:
    case sc_down:
      start_step(kbinpt);
      break;
    default:
      break;
  }
}

// The player has been caught. False when that was the last life.
bool caught() {
  drawgrid();
  move_dx = move_dy = move_xoff = move_yoff = 0;
  // With 1 life left this reaches 0 and the game ends without parking; with 3 it leaves 2 and play
  // goes on.
  if (--lives == 0) {
    game_over();
    return false;
  }
  alert_box("You were eaten by a Skarbit!", 52);
  parked = 1;
  saved_x = static_cast<int8_t>(x);
  saved_y = static_cast<int8_t>(y);
  x = y = -2;
  return true;
}

}  // namespace

void game_screen() {
  for (;;) {
    wrong_eat = 0;
    refresh(0);
    safety_box();
    uint8_t r = skarbit_ai();
    // The meal ends when eat_timer reaches 50, and the eater steps to a neighbouring cell in that
    // same frame, before the player returns.
    if (parked == 1 && r == 0) {
      x = saved_x;
      y = saved_y;
      saved_x = saved_y = -2;
      parked = 0;
    } else if (r == 2 && parked == 0 && lives > 0) {
      // The result stays 2 throughout a meal; requiring parked to be 0 makes each meal cost one
      // life.
      if (!caught()) return;
    }
    // caught may have set parked in this very frame, so it is tested again.
    if (parked != 1 && !player_frame()) return;
    draw_status();
    draw_warning();
    redraw();
    if (kbinpt != 0 && at_rest()) {
      take_key();
      return;
    }
  }
}
