// Hall of Fame screens and name entry.
#pragma once

#include <cstdint>

// What a typed name may hold: up to name_max characters, each from
// name_char_first to name_char_last; the entry refuses the others.
constexpr int name_max = 13;
constexpr int name_char_first = ' ';
constexpr int name_char_last = 'z';

// Offers a final score to game_type's table; a new entry is saved at once.
void add_score(int32_t score, uint8_t game_type);
void this_better_work(uint8_t game_type, uint8_t rank, int32_t score);
// Stores the name being typed, if a name entry is under way, as the entry
// does when the program closes: for a save the program makes on its way
// out from inside the entry (its display is lost).
void keep_name_being_typed();
// One frame of the table screen of game_type.
void hall_of_fame(uint8_t game_type);
