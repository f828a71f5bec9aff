/*
 * Paints the board's entries and the status texts into the frame from the shared state. drawgrid
 * comes first because its black border wipes the old texts. After a wrong eat with lives left,
 * draw_status blocks in alert_box until a key event, and it leaves wrong_eat set.
 */
#include "game/status.h"

#include <cstdio>
#include <cstring>

#include "game/state.h"
#include "gfx/font.h"
#include "gfx/furniture.h"
#include "gfx/pitch.h"
#include "puzzle/board.h"

void draw_status() {
  drawgrid();
  char text[24];
  for (int c = 0; c < board_cols; ++c)
    for (int r = 0; r < board_rows; ++r) {
      const cell& e = board[c][r];
      if (e.key == 0) continue;
      size_t len = strnlen(e.text, sizeof e.text);
      // Spaces are 8 pixels wide, so in column 0 a one-character entry starts at 36 instead of 20.
      const char* pad = len == 1 ? "  " : len <= 3 ? " " : "";
      std::snprintf(text, sizeof text, "%s%.*s", pad, static_cast<int>(len), e.text);
      gprintf(text, static_cast<int16_t>(board_pitch_x * c + 20),
              static_cast<int16_t>(board_pitch_y * r + 25), 8);
      gprintf(text, static_cast<int16_t>(board_pitch_x * c + 19),
              static_cast<int16_t>(board_pitch_y * r + 24), 15);
    }
  gprintf(rule_title, 110, 1, 15);
  std::snprintf(text, sizeof text, "Level: %d", level);
  gprintf(text, 14, 1, 15);
  std::snprintf(text, sizeof text, "Score: %ld", static_cast<long>(score));
  gprintf(text, 14, 186, 15);
  std::snprintf(text, sizeof text, "Lives: %d", lives);
  gprintf(text, 235, 186, 15);
  if (wrong_eat == 1 && lives > 0) {
    drawgrid();
    alert_box("Whoops!  You ate the wrong answer!", 30);
  }
}
