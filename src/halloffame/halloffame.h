// Hall of Fame screens and name entry.
#pragma once

#include <cstdint>

// Offers a final score to game_type's table; a new entry is saved at once.
void add_score(int32_t score, uint8_t game_type);
void this_better_work(uint8_t game_type, uint8_t rank, int32_t score);
// One frame of the table screen of game_type.
void hall_of_fame(uint8_t game_type);
