// The score tables and hiscores.dat: 60 records of a 25-byte name and a
// signed 32-bit little-endian score, game by game and rank by rank.
#include "halloffame/scores.h"

#include <algorithm>
#include <cstring>

#include "halloffame/journal.h"
#include "platform/platform.h"

char hs_names[8][11][name_size];
int32_t hs_scores[8][11];

namespace {

constexpr int record_size = name_size + 4;

constexpr const char* default_names[10] = {"Avery B", "Robin F", "Jo H",    "Cy M",    "Robin T",
                                           "Sasha K", "Devon K", "Elena V", "Quinn V", "Quinn W"};

// False when the file could not be read at start: it is never written over.
bool saveable = true;
// True while there is no score file of this run's yet: the first save makes
// one even when nothing changed.
bool file_wanted = false;
// True while a save runs. A save that a handler starts in its middle (one
// that must end the program at once) does nothing: it cannot know whether
// the changes are in the file already.
bool saving = false;

void put_record(uint8_t* out, int game, int rank) {
  // Bytes after the name's zero are written as zeros.
  std::memset(out, 0, name_size);
  std::strncpy(reinterpret_cast<char*>(out), hs_names[game][rank], name_size - 1);
  uint32_t v = static_cast<uint32_t>(hs_scores[game][rank]);
  for (int i = 0; i < 4; ++i) out[name_size + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reads the record's bytes that the file holds (got of 29) over the table's
// element, as reading the name and then the score would: a cut record keeps
// the old values where the file ends.
void get_record(const uint8_t* in, size_t got, int game, int rank) {
  size_t name_got = got < name_size ? got : name_size;
  std::memcpy(hs_names[game][rank], in, name_got);
  // A damaged name with no terminating zero keeps its first 24 bytes.
  hs_names[game][rank][name_size - 1] = '\0';
  uint32_t v = static_cast<uint32_t>(hs_scores[game][rank]);
  for (size_t i = 0; name_size + i < got && i < 4; ++i) {
    v &= ~(0xffu << (8 * i));
    v |= static_cast<uint32_t>(in[name_size + i]) << (8 * i);
  }
  hs_scores[game][rank] = static_cast<int32_t>(v);
}

// A short file leaves the elements it does not reach as they were.
void get_records(const uint8_t* data, size_t got) {
  for (size_t i = 0; i * record_size < got; ++i)
    get_record(data + i * record_size, std::min<size_t>(record_size, got - i * record_size),
               1 + static_cast<int>(i) / 10, 1 + static_cast<int>(i) % 10);
}

// Applies the journal's changes to the tables: an erase as reset_scores, an
// entry where add_score would rank it (dropped when it no longer makes the
// ten).
void replay_journal() {
  if (journal_erased()) reset_scores();
  for (int i = 0; i < journal_count(); ++i) {
    const journal_change& c = journal_at(i);
    int rank = score_rank(c.game, c.score);
    if (rank == 0) continue;
    open_rank(c.game, rank);
    std::memcpy(hs_names[c.game][rank], c.name, name_size);
    hs_scores[c.game][rank] = c.score;
  }
}

// The tables made afresh: the file as it is now, read as at start, with
// this run's changes applied. A journal that lost changes keeps the tables.
void merge_tables(score_status now, const uint8_t* data, size_t size) {
  if (!journal_complete()) return;
  std::memset(hs_names, 0, sizeof hs_names);
  std::memset(hs_scores, 0, sizeof hs_scores);
  if (now == score_status::read)
    get_records(data, size);
  else
    reset_scores();
  replay_journal();
}

// The bytes to save: the merged tables.
size_t merged_file(score_status now, const uint8_t* data, size_t size, uint8_t* out) {
  if (!journal_pending() && now == score_status::read) return 0;  // the file stays as it is
  merge_tables(now, data, size);
  for (int g = 1; g <= 6; ++g)
    for (int r = 1; r <= 10; ++r) put_record(out + record_size * (10 * (g - 1) + (r - 1)), g, r);
  return score_file_size;
}

}  // namespace

void reset_scores() {
  for (int g = 1; g <= 6; ++g)
    for (int r = 1; r <= 10; ++r) {
      std::memset(hs_names[g][r], 0, name_size);
      std::strncpy(hs_names[g][r], default_names[r - 1], name_size - 1);
      hs_scores[g][r] = 1100 - 100 * r;
    }
}

void erase_scores() {
  reset_scores();
  journal_erase();
}

int score_rank(int game, int32_t score) {
  for (int r = 1; r <= 10; ++r)
    if (hs_scores[game][r] <= score) return r;
  return 0;
}

void open_rank(int game, int rank) {
  for (int r = 10; r > rank; --r) {
    std::memcpy(hs_names[game][r], hs_names[game][r - 1], name_size);
    hs_scores[game][r] = hs_scores[game][r - 1];
  }
}

void make_scores_writable() { plat_make_scores_writable(); }

void load_scores() {
  journal_clear();
  uint8_t data[score_file_size];
  size_t got = 0;
  score_status status = plat_load_scores(data, sizeof data, &got);
  saveable = status != score_status::unusable;
  file_wanted = status == score_status::missing;
  if (status == score_status::read)
    get_records(data, got);
  else
    reset_scores();
}

void refresh_scores() {
  if (!saveable || !journal_complete()) return;
  uint8_t data[score_file_size];
  size_t got = 0;
  score_status status = plat_load_scores(data, sizeof data, &got);
  if (status == score_status::unusable) return;
  merge_tables(status, data, got);
}

bool save_scores() {
  if (!saveable) return true;  // the player was told at start
  if (saving) return false;
  bool changes = journal_pending();
  if (!changes && !file_wanted) return true;
  saving = true;
  bool ok = plat_save_scores(score_file_size, merged_file);
  saving = false;
  if (ok) {
    // Applied: a later save, whatever starts it, must not apply them again.
    journal_clear();
    file_wanted = false;
  }
  // Without changes of this run's nothing is lost when the file cannot be made.
  return ok || !changes;
}
