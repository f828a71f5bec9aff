// The score tables and the score file.
#include "halloffame/scores.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "halloffame/journal.h"
#include "platform/platform.h"
#include "stores/posix/score_file.h"
#include "stores/posix/score_io.h"
#include "temp_dir.h"

namespace {

std::string record(const std::string& name_bytes, int32_t score) {
  std::string r = name_bytes;
  r.resize(25, '\0');
  uint32_t v = static_cast<uint32_t>(score);
  for (int i = 0; i < 4; ++i) r += static_cast<char>((v >> (8 * i)) & 0xff);
  return r;
}

class Scores : public ::testing::Test {
 protected:
  temp_dir dir;
  std::string path = dir.file("hiscores.dat");
  file_score_store store{system_score_fs(), {path}};
  void SetUp() override {
    plat_use_score_store(&store);
    load_scores();  // a fresh run: no file yet, no changes
    std::memset(hs_names, 0, sizeof hs_names);
    std::memset(hs_scores, 0, sizeof hs_scores);
  }
  void TearDown() override { plat_use_score_store(nullptr); }
};

TEST_F(Scores, MissingFileGivesDefaultsAndWritesNothing) {
  load_scores();
  for (int g = 1; g <= 6; ++g) {
    EXPECT_STREQ(hs_names[g][1], "Avery B");
    EXPECT_STREQ(hs_names[g][3], "Jo H");
    EXPECT_STREQ(hs_names[g][10], "Quinn W");
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(hs_scores[g][r], 1100 - 100 * r);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A name as name entry stores it: the name, then zeros.
std::string slot(const std::string& name) {
  std::string s = name;
  s.resize(25, '\0');
  return s;
}

TEST_F(Scores, SaveWritesSixtyRecordsInOrder) {
  journal_entry(2, slot("Zed").data(), 850);
  journal_entry(6, slot("Big").data(), 0x01020304);
  EXPECT_TRUE(save_scores());
  std::string data = dir.read("hiscores.dat");
  ASSERT_EQ(data.size(), 1740u);
  EXPECT_EQ(data.substr(29 * 12, 29), record("Zed", 850));         // game 2, rank 3
  EXPECT_EQ(data.substr(29 * 13, 29), record("Jo H", 800));        // moved down
  EXPECT_EQ(data.substr(29 * 50, 29), record("Big", 0x01020304));  // game 6, rank 1
  EXPECT_EQ(data.substr(29 * 59, 29), record("Quinn V", 200));     // game 6, rank 10
  EXPECT_EQ(data.substr(0, 29), record("Avery B", 1000));          // game 1, rank 1
}

std::string numbered(int i) {
  std::string name = "n";
  name += std::to_string(i);
  return name;
}

// The default tables as a file, with extra records put in game 1 at a rank.
std::string default_file_with(const std::vector<std::pair<int, std::string>>& inserted = {}) {
  static const char* names[10] = {"Avery B", "Robin F", "Jo H",    "Cy M",    "Robin T",
                                  "Sasha K", "Devon K", "Elena V", "Quinn V", "Quinn W"};
  std::vector<std::string> game1;
  for (int r = 1; r <= 10; ++r) game1.push_back(record(names[r - 1], 1100 - 100 * r));
  for (const auto& [rank, rec] : inserted) game1.insert(game1.begin() + (rank - 1), rec);
  game1.resize(10);
  std::string data;
  for (const auto& r : game1) data += r;
  for (int g = 2; g <= 6; ++g)
    for (int r = 1; r <= 10; ++r) data += record(names[r - 1], 1100 - 100 * r);
  return data;
}

// Another game saves between this run's start and its save: the save keeps
// the other game's entries and applies this run's own changes to them.
TEST_F(Scores, SaveAppliesThisRunsChangesToTheFileAsItIsNow) {
  std::string high_ten;
  for (int r = 1; r <= 10; ++r) high_ten += record("High", 9000 - r);
  struct {
    const char* what;
    bool erase;                // this run erased the tables before its entry
    bool other_removes;        // the other game's file is gone at the save
    std::string other_file;    // what the other game left
    std::string expect_game1;  // game 1 as saved
  } cases[] = {
      {"both entries stay", false, false, default_file_with({{2, record("Theirs", 920)}}),
       default_file_with({{2, record("Mine", 950)}, {3, record("Theirs", 920)}}).substr(0, 290)},
      {"an erase removes theirs too", true, false, default_file_with({{2, record("Theirs", 920)}}),
       default_file_with({{9, record("Mine", 250)}}).substr(0, 290)},
      {"mine no longer makes the ten", false, false, high_ten + default_file_with().substr(290),
       high_ten},
      {"the file was removed", false, true, "",
       default_file_with({{2, record("Mine", 950)}}).substr(0, 290)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("hiscores.dat", default_file_with());
    load_scores();
    if (c.erase) erase_scores();
    int32_t mine = c.erase ? 250 : 950;
    journal_entry(1, slot("Mine").data(), mine);
    if (c.other_removes)
      std::filesystem::remove(path);
    else
      dir.write("hiscores.dat", c.other_file);
    EXPECT_TRUE(save_scores());
    std::string data = dir.read("hiscores.dat");
    ASSERT_EQ(data.size(), 1740u);
    EXPECT_EQ(data.substr(0, 290), c.expect_game1);
    EXPECT_EQ(data.substr(290), default_file_with().substr(290));  // other games untouched
  }
}

TEST_F(Scores, RefreshShowsWhatOthersSavedWithThisRunsChangesAndWritesNothing) {
  dir.write("hiscores.dat", default_file_with());
  load_scores();
  journal_entry(1, slot("Mine").data(), 950);
  std::string theirs = default_file_with({{2, record("Theirs", 920)}});
  dir.write("hiscores.dat", theirs);
  refresh_scores();
  EXPECT_STREQ(hs_names[1][2], "Mine");
  EXPECT_STREQ(hs_names[1][3], "Theirs");
  EXPECT_EQ(hs_scores[1][3], 920);
  EXPECT_EQ(dir.read("hiscores.dat"), theirs);

  // A file that cannot be read now leaves the tables as they are.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  refresh_scores();
  EXPECT_STREQ(hs_names[1][3], "Theirs");
}

TEST_F(Scores, RefreshWithoutChangesOfThisRunShowsWhatOthersSaved) {
  dir.write("hiscores.dat", default_file_with());
  load_scores();
  std::string theirs = default_file_with({{1, record("Theirs", 1500)}});
  dir.write("hiscores.dat", theirs);
  refresh_scores();
  EXPECT_STREQ(hs_names[1][1], "Theirs");
  EXPECT_EQ(hs_scores[1][1], 1500);
  EXPECT_EQ(dir.read("hiscores.dat"), theirs);
}

// However many saves run (the quit's and then a lost display's emergency
// save, or one started by a handler in the middle of another), a run's
// changes are applied once; a failed save keeps them for the next.
TEST_F(Scores, ChangesAreAppliedOnceWhateverSaves) {
  static bool inner_saved;
  static int fail_syncs;
  struct {
    const char* what;
    ssize_t (*pwrite)(int, const void*, size_t, off_t);
    int (*fsync)(int);
    bool first_saves;
  } cases[] = {
      {"two saves in a row", ::pwrite, ::fsync, true},
      {"a save inside a save",
       [](int fd, const void* b, size_t n, off_t at) {
         inner_saved = save_scores();
         return ::pwrite(fd, b, n, at);
       },
       ::fsync, true},
      {"a failed save, then one that works", ::pwrite,
       [](int fd) {
         if (fail_syncs-- > 0) return errno = EIO, -1;
         return ::fsync(fd);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    inner_saved = false;
    fail_syncs = 1;
    dir.write("hiscores.dat", default_file_with());
    load_scores();
    journal_entry(1, slot("Mine").data(), 5000);
    posix_store::score_io = {c.pwrite, c.fsync, ::rename};
    testing::internal::CaptureStderr();
    bool first = save_scores();
    posix_store::score_io = {::pwrite, ::fsync, ::rename};
    bool second = save_scores();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, c.first_saves);
    EXPECT_TRUE(second);
    EXPECT_FALSE(inner_saved);
    EXPECT_EQ(dir.read("hiscores.dat"), default_file_with({{1, record("Mine", 5000)}}));
  }
}

TEST_F(Scores, RoundTripKeepsNamesAndScores) {
  std::string file;
  for (int i = 0; i < 60; ++i) file += record(numbered(i) + std::string("\0junk", 5), i * 7 - 100);
  dir.write("hiscores.dat", file);
  load_scores();
  EXPECT_STREQ(hs_names[1][1], "n0");
  EXPECT_EQ(hs_scores[1][1], -100);  // negative scores stay negative
  EXPECT_STREQ(hs_names[6][10], "n59");
  save_scores();
  load_scores();
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(hs_names[1 + i / 10][1 + i % 10], numbered(i));
    EXPECT_EQ(hs_scores[1 + i / 10][1 + i % 10], i * 7 - 100);
  }
}

TEST_F(Scores, DamagedFilesNeverOverrun) {
  struct damaged {
    const char* what;
    std::string bytes;
    std::string first_name;
    int32_t first_score;
    int32_t second_score;  // game 1 rank 2: untouched by a short file
  };
  const damaged cases[] = {
      {"empty", "", "", 0, 0},
      {"one record and a half", record("Solo", 42) + std::string(10, 'x'), "Solo", 42, 0},
      {"name without a zero", record(std::string(25, 'A'), 9), "AAAAAAAAAAAAAAAAAAAAAAAA", 9, 0},
      {"cut inside a score", record("Solo", 42) + record("Two", 0x0305).substr(0, 26), "Solo", 42,
       0x05},
      {"longer than 1740 bytes", std::string(1740, '\xff') + "tail", std::string(24, '\xff'), -1,
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(hs_names, 0, sizeof hs_names);
    std::memset(hs_scores, 0, sizeof hs_scores);
    dir.write("hiscores.dat", c.bytes);
    load_scores();
    EXPECT_EQ(std::string(hs_names[1][1], strnlen(hs_names[1][1], 25)).substr(0, 24), c.first_name);
    EXPECT_LT(strnlen(hs_names[1][1], 25), 25u);
    EXPECT_EQ(hs_scores[1][1], c.first_score);
    EXPECT_EQ(hs_scores[1][2], c.second_score);
  }
}

TEST_F(Scores, UnreadableFileGivesDefaults) {
  std::filesystem::create_directory(path);  // opens, but cannot be read
  load_scores();
  EXPECT_STREQ(hs_names[4][1], "Avery B");
  EXPECT_EQ(hs_scores[4][10], 100);
}

TEST_F(Scores, ReadOnlyFileIsMadeWritableAndReplaced) {
  dir.write("hiscores.dat", std::string(1740, '\0'));
  chmod(path.c_str(), 0444);
  make_scores_writable();
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  erase_scores();
  save_scores();
  EXPECT_EQ(dir.read("hiscores.dat").substr(0, 7), "Avery B");
}

TEST_F(Scores, FailedSaveLeavesNoTempFileAndSaysWhy) {
  // A directory in the score file's place cannot be replaced, even by root.
  std::filesystem::create_directory(path);
  dir.write("hiscores.dat/keep", "old");
  reset_scores();
  testing::internal::CaptureStderr();
  save_scores();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(dir.read("hiscores.dat/keep"), "old");
  EXPECT_NE(err.find(path), std::string::npos) << err;
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) entries += e.exists();
  EXPECT_EQ(entries, 1);  // no temporary file left behind
}

}  // namespace
