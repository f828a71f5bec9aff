/*
 * Defines the game's shared globals with their start-up values; player.cpp plays through them and
 * status.cpp draws from them.
 */
#include "game/state.h"

uint8_t game_type = 0;
int8_t grade = 3;
int16_t target = 0;
int32_t score = 0;
int8_t lives = 0;
int8_t level = 0;
int16_t x = 0, y = 0;
char rule_title[16] = "";
int16_t player_pose = 0;
int16_t move_dx = 0, move_dy = 0;
int16_t move_xoff = 0, move_yoff = 0;
int16_t eat_count = 0;
uint8_t parked = 0;
int8_t saved_x = -2, saved_y = -2;
uint8_t wrong_eat = 0;
uint8_t quit_choice = 1;
