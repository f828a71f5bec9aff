// The change journal of the score tables.
#include "halloffame/journal.h"

#include <cstring>

#include "halloffame/scores.h"

namespace {

constexpr int journal_size = 64;
// An entry with this many later entries of its game at or above it is out
// of the table whatever the file held, so the journal forgets it.
constexpr int table_ranks = 10;

struct change {
  int game;
  char name[name_size];
  int32_t score;
  int covered;  // later entries of the game at or above this one
};

change entries[journal_size];
int count = 0;
bool erased = false;  // the entries follow an erase
bool complete = true;

}  // namespace

void journal_clear() {
  count = 0;
  erased = false;
  complete = true;
}

void journal_erase() {
  // What came before an erase no longer matters.
  count = 0;
  erased = true;
}

void journal_entry(int game, const char* name, int32_t score) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    change& c = entries[i];
    if (c.game == game && c.score <= score) ++c.covered;
    if (c.covered < table_ranks) entries[kept++] = c;
  }
  count = kept;
  if (count == journal_size) {
    complete = false;
    return;
  }
  change& c = entries[count++];
  c.game = game;
  std::memcpy(c.name, name, name_size);
  c.score = score;
  c.covered = 0;
}

bool journal_pending() { return count > 0 || erased || !complete; }

bool journal_complete() { return complete; }

void journal_replay() {
  if (erased) reset_scores();
  for (int i = 0; i < count; ++i) {
    const change& c = entries[i];
    int rank = score_rank(c.game, c.score);
    if (rank == 0) continue;
    open_rank(c.game, rank);
    std::memcpy(hs_names[c.game][rank], c.name, name_size);
    hs_scores[c.game][rank] = c.score;
  }
}
