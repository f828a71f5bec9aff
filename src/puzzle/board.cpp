// The board and the generator's working values.
#include "puzzle/board.h"

cell board[board_cols][board_rows];
int8_t gx, gy, n1, n2;
