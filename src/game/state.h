// The state of one game, kept for the whole run.
#pragma once

#include <cstdint>

extern uint8_t game_type;  // 1 Multiples .. 6 Challenge
extern int8_t grade;       // 3..8
extern int16_t target;
extern int32_t score;
extern int8_t lives;
extern int8_t level;
extern int16_t x, y;  // the player's cell; -2, -2 while parked
extern char rule_title[16];
extern int16_t player_pose;  // 0 rest, 1 step right/up/down, 2 step left, 3 eating
extern int16_t move_dx, move_dy;
extern int16_t move_xoff, move_yoff;
extern int16_t eat_count;
extern uint8_t parked;
extern int8_t saved_x, saved_y;
extern uint8_t wrong_eat;
extern uint8_t quit_choice;  // 0 Yes, 1 No
