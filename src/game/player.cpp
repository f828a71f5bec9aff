/*
 * Runs the player's steps and bites one frame at a time on the shared game state. start_step moves
 * x and y to the new cell at once, and player_frame then slides the picture there from the old
 * one. While player_pose is 3, eat_frame plays the bite and hands the entry to judge, whose false
 * on the last life travels back to player_frame's caller.
 */
#include "game/player.h"

#include "game/game.h"
#include "game/state.h"
#include "gfx/furniture.h"
#include "gfx/pitch.h"
#include "gfx/sprite.h"
#include "halloffame/halloffame.h"
#include "platform/pc/scancodes.h"
#include "puzzle/board.h"
#include "shell/shell.h"

bool at_rest() { return move_dx == 0 && move_dy == 0 && player_pose != 3 && parked == 0; }

void start_step(int16_t key) {
  switch (key) {
    case sc_right:
      // The offset starts 3 against the direction and player_frame adds 5 before drawing, so it
      // runs 2, 7 and on to 47; 52 is past the pitch and ends the step.
      if (x < 5) ++x, player_pose = 1, move_dx = 1, move_xoff = -3;
      break;
    case sc_left:
      if (x > 0) --x, player_pose = 2, move_dx = -1, move_xoff = 3;
      break;
    case sc_down:
      if (y < 4) ++y, player_pose = 1, move_dy = 1, move_yoff = -3;
      break;
    case sc_up:
      if (y > 0) --y, player_pose = 1, move_dy = -1, move_yoff = 3;
      break;
    default:
      break;
  }
}

void game_over() {
  drawgrid();
  alert_box("Game Over", 130);
  add_score(score, game_type);
  screen = screen_menu;
}

namespace {

int count_right() {
  int n = 0;
  for (const auto& column : board)
    for (const cell& c : column)
      if (c.key == target) ++n;
  return n;
}

void next_level() {
  ++level;
  target = next_target(target, grade, game_type);
  set_rule_title(generate(grade, target, game_type));
}

// Judges the eaten entry. False when it cost the last life.
bool judge() {
  cell& c = board[x][y];
  if (c.key == target) {
    score += 50;
    // Cleared before the count, so the eaten entry no longer counts and 0 means no right answers
    // are left.
    c.key = 0;
    if (count_right() == 0) next_level();
    return true;
  }
  c.key = 0;
  wrong_eat = 1;
  if (--lives == 0) {
    game_over();
    return false;
  }
  return true;
}

bool mouth_open(int16_t count) {
  return count == 4 || count == 5 || count == 10 || count == 11 || count == 16 || count == 17;
}

bool eat_frame() {
  drawplayer(x, y, 0, 0, mouth_open(eat_count) ? 3 : 0);
  // Counts 0 to 18 are each drawn once, so the 19th call judges.
  if (++eat_count > 18) {
    player_pose = 0;
    eat_count = 0;
    return judge();
  }
  return true;
}

}  // namespace

bool player_frame() {
  if (move_dx < 0)
    move_xoff -= 5;
  else if (move_dx > 0)
    move_xoff += 5;
  else if (move_dy < 0)
    move_yoff -= 4;
  else if (move_dy > 0)
    move_yoff += 4;

  if (move_xoff > board_pitch_x || move_xoff < -board_pitch_x) move_xoff = 0, move_dx = 0;
  if (move_yoff > board_pitch_y || move_yoff < -board_pitch_y) move_yoff = 0, move_dy = 0;

  if (player_pose == 3) return eat_frame();
  // x is already the new cell, so a step right at offset 2 draws 45 pixels left of it.
  if (move_dx > 0)
    drawplayer(x, y, move_xoff - board_pitch_x, move_yoff, player_pose);
  else if (move_dx < 0)
    drawplayer(x, y, move_xoff + board_pitch_x, move_yoff, player_pose);
  else if (move_dy > 0)
    drawplayer(x, y, move_xoff, move_yoff - board_pitch_y, player_pose);
  else if (move_dy < 0)
    drawplayer(x, y, move_xoff, move_yoff + board_pitch_y, player_pose);
  else
    drawplayer(x, y, 0, 0, 0);
  return true;
}
