// The level sequence of rule numbers.
#include "game/game.h"
#include "game/game_kinds.h"

int16_t first_target(uint8_t game_type) {
  switch (game_type) {
    case game_multiples:
      return 3;
    case game_factors:
      return 6;
    case game_primes:
      return 5;
    case game_challenge:
      return 4;
    default:
      return 1;  // Equality, Inequality, and any unknown type
  }
}

// Works in int so that no step can overflow; any result is at most
// max(grade + 2, 8) + 1, or 3 when current was already past that.
int16_t next_target(int16_t current, int8_t grade, uint8_t game_type) {
  int t = current + 1;
  if (t > grade + 2) t = 3;
  if (t > 8 && game_type != game_factors) {
    if (game_type == game_multiples)
      t = 3;
    else if (game_type == game_primes)
      t = 4;
    else
      t = 1;
  }
  if (game_type == game_factors) ++t;
  return static_cast<int16_t>(t);
}
