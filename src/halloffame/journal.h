// This run's own changes to the score tables, in order: the new entries and
// the erases. The save applies them to the score file as it is then, which
// another game may have changed since the start.
#pragma once

#include <cstdint>

void journal_clear();
// A new entry of game: its name as stored (name_size bytes) and its score.
void journal_entry(int game, const char* name, int32_t score);
void journal_erase();

// True while the journal holds changes that no save has applied yet.
bool journal_pending();
// False once the run made more entries than the journal keeps: the tables
// as this run has them are then the only record of its changes.
bool journal_complete();
// Applies the changes to hs_names and hs_scores: an erase as reset_scores,
// an entry where add_score would rank it (dropped when it no longer makes
// the ten).
void journal_replay();
