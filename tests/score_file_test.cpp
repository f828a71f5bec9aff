// The score file on disk: what is never read or written over, symbolic links,
// folders that take no new file, and what killed runs left behind.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "halloffame/journal.h"
#include "halloffame/scores.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the score loading, erasing and saving calls against a real file in a temporary folder, then
// checks its bytes, mode and inode and what else lies in the folder. The fixture points the score
// path there, and cases that depend on permissions run their body through in_child, which returns
// an empty string, a reason to skip or a failure text. The score tables are globals: a forked
// child changes only its own copy, while building the expected bytes with defaults() or old_file()
// resets the tables of the process that calls it.
constexpr unsigned nobody = 65534;
constexpr int child_seconds = 10;

// Runs body in a child process that is killed after child_seconds (so a
// hang fails the test), as an ordinary user when the suite runs as root (so
// that permission bits count). body returns "" or what went wrong.
std::string in_child(const temp_dir& dir, const std::function<std::string()>& body) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    close(out[0]);
    alarm(child_seconds);
    std::string r;
    if (geteuid() == 0) {
      // Root passes permission checks, so the files are handed to the user the child is about to
      // become. lchown changes a link itself, not its target.
      for (const auto& e : fs::recursive_directory_iterator(dir.path))
        if (lchown(e.path().c_str(), nobody, nobody) != 0) r = "skip: cannot chown";
      // The user id goes last: once it is dropped, the process may no longer change its groups.
      if (chown(dir.path.c_str(), nobody, nobody) != 0 || setgroups(0, nullptr) != 0 ||
          setgid(nobody) != 0 || setuid(nobody) != 0)
        r = "skip: cannot drop root";
    }
    if (r.empty()) r = body();
    if (write(out[1], r.data(), r.size()) < 0) _exit(1);
    // _exit skips the exit handlers and stdio buffers inherited from the test process.
    _exit(0);
  }
  // While the parent held its own write end open, read would never return 0 and the loop below
  // would not end.
  close(out[1]);
  std::string r;
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) r.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return r;
}

// What fn writes to standard error.
std::string stderr_of(const std::function<void()>& fn) {
  // Text buffered earlier goes to the real standard error; the flush after fn likewise has to come
  // before descriptor 2 is put back.
  std::fflush(stderr);
  std::FILE* f = std::tmpfile();
  int saved = dup(2);
  dup2(fileno(f), 2);
  fn();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  std::fclose(f);
  return text;
}

int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Builds the expected file from the reset tables: 6 games of 10 records, each a 25-byte name
// padded with zeros and a 4-byte score, so 60 * 29 = 1740 bytes.
std::string defaults() {
  reset_scores();
  std::string data;
  for (int g = 1; g <= 6; ++g)
    for (int r = 1; r <= 10; ++r) {
      std::string rec = hs_names[g][r];
      rec.resize(25, '\0');
      uint32_t v = static_cast<uint32_t>(hs_scores[g][r]);
      // Lowest byte first: 1000 is 0x3e8 and becomes e8 03 00 00.
      for (int i = 0; i < 4; ++i) rec += static_cast<char>((v >> (8 * i)) & 0xff);
      data += rec;
    }
  return data;
}

std::string old_file() {
  std::string data = defaults();
  // Seven bytes replace seven, so every later record keeps its offset. The explicit length keeps
  // the zeros in the string.
  data.replace(0, 7, std::string("Old\0\0\0\0", 7));  // over "Avery B"
  return data;
}

int temp_files(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    n += e.path().filename().string().rfind(".hiscores.", 0) == 0;
  return n;
}

// dir has to be declared before path, whose initializer uses it.
class ScoreStore : public ::testing::Test {
 protected:
  temp_dir dir;
  std::string path = dir.file("hiscores.dat");
  void SetUp() override { plat_set_score_path(path); }
  void TearDown() override { plat_set_score_path("hiscores.dat"); }
};

// A file that cannot be read, or is no regular file, gives the default
// tables, one line on standard error, and is left exactly as it was.
TEST_F(ScoreStore, UnusableFileIsNeverReadOrWrittenOver) {
  struct {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"unreadable",
       [](const std::string& p) {
         std::FILE* f = std::fopen(p.c_str(), "wb");
         std::fputs("secret", f);
         std::fclose(f);
         chmod(p.c_str(), 0);
       }},
      {"FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0644); }},
      {"directory", [](const std::string& p) { fs::create_directory(p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(path);
    c.make(path);
    struct stat before;
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    // Opening a FIFO that has no writer can block for good; the child's alarm turns that into a
    // failure.
    std::string r = in_child(dir, [&]() -> std::string {
      // Zeroed first, so that the 100 checked below can only come from the load.
      std::memset(hs_scores, 0, sizeof hs_scores);
      std::string err = stderr_of([] {
        make_scores_writable();
        load_scores();
      });
      if (hs_scores[4][10] != 100) return "not the default tables";
      if (lines(err) != 1 || err.find("will not be saved") == std::string::npos)
        return "start said: " + err;
      erase_scores();
      bool ok = true;
      // The start has already given the warning, so the save has to report success and stay
      // silent.
      err = stderr_of([&] { ok = save_scores(); });
      if (!ok || !err.empty()) return "quit said: " + err;
      return "";
    });
    if (r.rfind("skip", 0) == 0) GTEST_SKIP() << r;
    EXPECT_EQ(r, "");
    struct stat after;
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    // The same inode shows that no new file was renamed over the old one.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(temp_files(dir.path), 0);
  }
}

TEST_F(ScoreStore, SymbolicLinkStaysAndItsTargetGetsTheScores) {
  fs::create_directory(dir.path / "shared");
  dir.write("shared/real.dat", old_file());
  chmod(dir.file("shared/real.dat").c_str(), 0640);
  // The relative target is resolved from the link's own folder, not from the working directory.
  fs::create_symlink("shared/real.dat", path);
  load_scores();
  EXPECT_STREQ(hs_names[1][1], "Old");
  erase_scores();
  EXPECT_TRUE(save_scores());
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(dir.read("shared/real.dat"), defaults());
  struct stat st;
  ASSERT_EQ(stat(dir.file("shared/real.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(temp_files(dir.path), 0);
  EXPECT_EQ(temp_files(dir.path / "shared"), 0);
}

TEST_F(ScoreStore, NewFileIsReadableByItsOwnerWhateverTheUmask) {
  // This mask strips every permission bit from a newly created file, so the owner's bits must be
  // set explicitly.
  mode_t old_mask = umask(0777);
  load_scores();
  bool ok = save_scores();
  umask(old_mask);
  EXPECT_TRUE(ok);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0600, 0600u);
  EXPECT_EQ(dir.read("hiscores.dat"), defaults());
}

TEST_F(ScoreStore, FolderThatTakesNoNewFileIsWrittenInPlace) {
  // The extra four bytes make the file longer than the tables, so overwriting without truncating
  // would show.
  dir.write("hiscores.dat", old_file() + "tail");
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  std::string r = in_child(dir, [&]() -> std::string {
    // Without write permission the folder refuses new names and renames, yet the existing file can
    // still be opened for writing.
    if (chmod(dir.path.c_str(), 0555) != 0) return "chmod";
    load_scores();
    erase_scores();
    std::string err;
    bool ok = true;
    err = stderr_of([&] { ok = save_scores(); });
    chmod(dir.path.c_str(), 0755);
    return ok && err.empty() ? "" : "save said: " + err;
  });
  if (r.rfind("skip", 0) == 0) GTEST_SKIP() << r;
  EXPECT_EQ(r, "");
  EXPECT_EQ(dir.read("hiscores.dat"), defaults());  // the tail is cut off too
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(ScoreStore, SaveRemovesOnlyOldTemporaryFilesOfItsOwn) {
  dir.write("hiscores.dat", old_file());
  // Only the first name has the prefix followed by exactly six letters or digits; the others are
  // too long, contain punctuation or lack the prefix.
  const char* old_names[] = {".hiscores.Ab3dE9", ".hiscores.toolong7", ".hiscores.a-b_c.", "notes"};
  for (const char* n : old_names) {
    dir.write(n, "x");
    fs::last_write_time(dir.file(n), fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  // The name fits the pattern, so only its recent time protects it.
  dir.write(".hiscores.Fresh1", "x");  // could be another game's save under way
  load_scores();
  EXPECT_TRUE(save_scores());
  EXPECT_FALSE(fs::exists(dir.file(".hiscores.Ab3dE9")));
  for (const char* n : {".hiscores.toolong7", ".hiscores.a-b_c.", "notes", ".hiscores.Fresh1"})
    EXPECT_TRUE(fs::exists(dir.file(n))) << n;
  // Nothing was erased between load and save, so the loaded scores come back unchanged.
  EXPECT_EQ(dir.read("hiscores.dat"), old_file());
}

}  // namespace
