// The player's steps, eating and judging, and the next level.
#pragma once

#include <cstdint>

// True while no step, eating or parking is in progress.
bool at_rest();
// An arrow key's scan code: a step to that neighbour when it is on the board.
void start_step(int16_t key);
// One frame of the step or eating animation, drawing the player. False
// when the game ended in it.
bool player_frame();
// The end of the game: "Game Over", the Hall of Fame, the main menu.
void game_over();
