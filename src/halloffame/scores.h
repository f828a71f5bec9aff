// The six Hall of Fame tables and the score file.
#pragma once

#include <cstdint>

constexpr int name_size = 25;
constexpr int score_file_size = 1740;

// Indexed from 1: game 1..6, rank 1..10.
extern char hs_names[8][11][name_size];
extern int32_t hs_scores[8][11];

void reset_scores();
void load_scores();
void save_scores();

// The score file's name (tests point it elsewhere).
extern const char* score_path;

// Gives the score file its owner's write permission back if it lacks it, so
// that the save at quit can replace it. Silent; a missing file is fine.
void make_scores_writable();
