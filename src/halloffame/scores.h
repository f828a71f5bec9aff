// The six Hall of Fame tables and the score file.
#pragma once

#include <cstdint>

#include "halloffame/score_record.h"

constexpr int score_file_size = 1740;

// Indexed from 1: game 1..6, rank 1..10.
extern char hs_names[8][11][name_size];
extern int32_t hs_scores[8][11];

void reset_scores();
// Reads the tables at start; the run's changes are recorded from here on.
void load_scores();
// Writes the score file as it is now with this run's changes applied (so
// that another game's new entries stay), and leaves the tables as written.
// Once saved, the changes are applied and no later save applies them again;
// a failed save keeps them for the next one. False when the save of changes
// failed (one line on standard error says why). Writes nothing, and is not a
// failure, when the file could not be read at start or when nothing changed
// since the last save (a missing file is still made, as the first run makes
// it). A save started while another runs does nothing and returns false.
bool save_scores();

// Reads the score file again and applies this run's changes, as the save
// would, so that the tables show what other games have saved meanwhile;
// writes nothing. Leaves the tables as they are when the file cannot be
// read now or was not at start.
void refresh_scores();

// "Erase Hall of Fame": the default tables, which the save puts in place of
// the file's, before this run's later entries.
void erase_scores();

// The rank (1..10) a new score takes in game's table: above the first entry
// that is not higher than it. 0 when it is below all ten.
int score_rank(int game, int32_t score);
// Moves game's entries from rank on down by one place; the tenth is lost.
void open_rank(int game, int rank);

// Gives the score file its owner's write permission back if it lacks it, so
// that the save at quit can replace it. Silent; a missing file is fine.
// Nothing when the run never saves.
void make_scores_writable();
