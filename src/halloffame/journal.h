// This run's own changes to the score tables, in order: the new entries and
// the erases. The save applies them to the score file as it is then, which
// another game may have changed since the start.
#pragma once

#include <cstdint>

#include "halloffame/score_record.h"

void journal_clear();
// A new entry of game: its name as stored (name_size bytes) and its score.
void journal_entry(int game, const char* name, int32_t score);
void journal_erase();

// True while the journal holds changes that no save has applied yet.
bool journal_pending();
// False once the run made more entries than the journal keeps: the tables
// as this run has them are then the only record of its changes.
bool journal_complete();

// The changes, in order: an erase (journal_erased), then the entries.
struct journal_change {
  int game;
  char name[name_size];
  int32_t score;
};
bool journal_erased();
int journal_count();
const journal_change& journal_at(int i);
