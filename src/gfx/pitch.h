// Where the board's cells lie on the screen: the distance in pixels from one
// cell to the next, across and down. Cell (c, r) starts at
// (board_pitch_x * c, board_pitch_y * r) plus the offset of what is drawn.
#pragma once

constexpr int board_pitch_x = 47;
constexpr int board_pitch_y = 34;
