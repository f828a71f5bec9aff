// The change journal of the score tables.
#include "halloffame/journal.h"

#include <cstring>

namespace {

constexpr int journal_size = 64;
// An entry with this many later entries of its game at or above it is out
// of the table whatever the file held, so the journal forgets it.
constexpr int table_ranks = 10;

struct kept_change {
  journal_change change;
  int covered;  // later entries of the game at or above this one
};

kept_change entries[journal_size];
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
    kept_change& k = entries[i];
    if (k.change.game == game && k.change.score <= score) ++k.covered;
    if (k.covered < table_ranks) entries[kept++] = k;
  }
  count = kept;
  if (count == journal_size) {
    complete = false;
    return;
  }
  kept_change& k = entries[count++];
  k.change.game = game;
  std::memcpy(k.change.name, name, name_size);
  k.change.score = score;
  k.covered = 0;
}

bool journal_pending() { return count > 0 || erased || !complete; }

bool journal_complete() { return complete; }

bool journal_erased() { return erased; }

int journal_count() { return count; }

const journal_change& journal_at(int i) { return entries[i].change; }
