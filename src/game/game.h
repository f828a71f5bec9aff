// The game screen: set-up, the frame loop and its keys.
#pragma once

#include <cstdint>

// Sets up a new game of game_type at the current grade.
void game_setup();
// Runs game frames until a key has been taken or the game has ended.
void game_screen();
// Writes rule_title for the rule kind generate returned.
void set_rule_title(uint8_t kind);
// The target of the level after one with `current` (new level rules).
int16_t next_target(int16_t current, int8_t grade, uint8_t game_type);
// First target of a game.
int16_t first_target(uint8_t game_type);
