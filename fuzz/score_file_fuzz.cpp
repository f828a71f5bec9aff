// Fuzzes the reading of the score file and everything its bytes reach: the
// tables, the state line, the Hall of Fame screens and the save that merges
// this run's entries into the file as it is then. Each input is the score
// file found at start; a save after a new entry must write 1740 bytes that
// read back as the tables the game then holds, one without leaves the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/frame.h"
#include "halloffame/halloffame.h"
#include "halloffame/journal.h"
#include "halloffame/scores.h"
#include "shell/state_dump.h"
#include "stores/posix/score_file.h"
#include "stores/posix/score_io.h"
#include "support/null_host.h"

namespace {

std::string dir, path;

void write_file(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();
}

std::string read_file() {
  std::string s;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) std::abort();
  for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
  std::fclose(f);
  return s;
}

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "score_file_fuzz: %s\n", what);
  std::abort();
}

void check_names() {
  for (int g = 1; g <= 6; ++g)
    for (int r = 1; r <= 10; ++r) check(hs_names[g][r][name_size - 1] == '\0', "name unterminated");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory where there is a tmpfs: a save renames over the file, which
  // some disk file systems flush at once.
  char shm[] = "/dev/shm/gulp-fuzz-XXXXXX", tmp[] = "/tmp/gulp-fuzz-XXXXXX";
  char* tmpl = mkdtemp(shm) != nullptr ? shm : mkdtemp(tmp);
  if (tmpl == nullptr) std::abort();
  dir = tmpl;
  path = dir + "/hiscores.dat";
  std::atexit([] {
    std::remove(path.c_str());
    rmdir(dir.c_str());
  });
  posix_store::score_io.fsync = [](int) {
    return 0;
  };  // speed: nothing here needs to reach the disk
  buffer = static_cast<uint8_t*>(std::calloc(frame_size, 1));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  null_host_scope host;
  host.use_scores(path);
  write_file(data, size);
  load_scores();
  check_names();
  check(!state_dump().empty(), "no state line");
  // The table of a game the input chooses, then a new entry in it and the
  // save over the same file.
  uint8_t game = size > 0 ? static_cast<uint8_t>(1 + data[0] % 6) : 1;
  hall_of_fame(game);
  int32_t score = size > 1 ? 50 * data[1] : 0;
  int rank = score_rank(game, score);
  bool changed = rank != 0;
  if (changed) {
    open_rank(game, rank);
    char name[name_size] = "Fuzz";
    std::memcpy(hs_names[game][rank], name, name_size);
    hs_scores[game][rank] = score;
    journal_entry(game, name, score);
  }
  check(save_scores(), "the save failed");
  std::string saved = read_file();
  if (!changed) {
    check(saved == std::string(data, data + size), "a save without changes rewrote the file");
    return 0;
  }
  check(saved.size() == score_file_size, "the saved file is not 1740 bytes");

  // What was saved reads back as the tables in memory.
  char names[8][11][name_size];
  int32_t scores[8][11];
  std::memcpy(names, hs_names, sizeof names);
  std::memcpy(scores, hs_scores, sizeof scores);
  load_scores();
  check(std::memcmp(scores, hs_scores, sizeof scores) == 0, "saved scores read back differ");
  for (int g = 1; g <= 6; ++g)
    for (int r = 1; r <= 10; ++r)
      check(std::strcmp(names[g][r], hs_names[g][r]) == 0, "saved names read back differ");
  return 0;
}
