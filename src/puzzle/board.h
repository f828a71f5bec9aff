// The 6 x 5 board and the filling of a board for a game, grade and target.
#pragma once

#include <cstdint>

constexpr int board_cols = 6;
constexpr int board_rows = 5;

// One cell: key 0 is empty; otherwise right exactly when key == target.
struct cell {
  int8_t key;
  char text[6];  // at most 5 characters and the terminating zero
};
static_assert(sizeof(cell) == 7, "a cell is 7 bytes");

// Column first: cell (c, r) is board[c][r].
extern cell board[board_cols][board_rows];

// The generator's working values.
extern int8_t gx, gy, n1, n2;

// Fills all 30 cells by the rule of game_type (6 draws one of 1..5), empties
// the player's cell (x, y) and returns the rule used; 0 for an unknown type.
uint8_t generate(int16_t grade, int16_t target, uint8_t game_type);
