// The level sequence of rule numbers.
#include "game/game.h"

int16_t first_target(uint8_t game_type) {
  switch (game_type) {
    case 1:
      return 3;
    case 2:
      return 6;
    case 3:
      return 5;
    case 6:
      return 4;
  }
  return 1;  // Equality, Inequality, and any unknown type
}

// Works in int so that no step can overflow; any result is at most
// max(grade + 2, 8) + 1, or 3 when current was already past that.
int16_t next_target(int16_t current, int8_t grade, uint8_t game_type) {
  int t = current + 1;
  if (t > grade + 2) t = 3;
  if (t > 8 && game_type != 2) {
    if (game_type == 1)
      t = 3;
    else if (game_type == 3)
      t = 4;
    else
      t = 1;
  }
  if (game_type == 2) ++t;
  return static_cast<int16_t>(t);
}
