// The score file on disk: what is never read or written over, symbolic links,
// folders that take no new file, and what killed runs left behind.
// POSIX only: the POSIX score store, file modes and links.
#include "stores/posix/score_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "halloffame/journal.h"
#include "halloffame/scores.h"
#include "platform/platform.h"
#include "stores/posix/score_fs.h"
#include "stores/posix/score_io.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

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
      for (const auto& e : fs::recursive_directory_iterator(dir.path))
        if (lchown(e.path().c_str(), nobody, nobody) != 0) r = "skip: cannot chown";
      if (chown(dir.path.c_str(), nobody, nobody) != 0 || setgroups(0, nullptr) != 0 ||
          setgid(nobody) != 0 || setuid(nobody) != 0)
        r = "skip: cannot drop root";
    }
    // The child reports an exception as its result: thrown on, it would
    // run the rest of the tests in the child.
    if (r.empty()) {
      try {
        r = body();
      } catch (const std::exception& e) {
        r = e.what();
      }
    }
    if (write(out[1], r.data(), r.size()) < 0) _exit(1);
    _exit(0);
  }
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

// What fn writes to standard error. Throws when the machine gives no
// temporary file to catch it in.
std::string stderr_of(const std::function<void()>& fn) {
  std::fflush(stderr);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::tmpfile(), std::fclose);
  if (!f) throw std::runtime_error(std::string("no temporary file: ") + std::strerror(errno));
  int saved = dup(2);
  if (saved < 0 || dup2(fileno(f.get()), 2) < 0) {
    if (saved >= 0) close(saved);
    throw std::runtime_error(std::string("cannot redirect standard error: ") +
                             std::strerror(errno));
  }
  fn();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  std::rewind(f.get());
  for (int c; (c = std::fgetc(f.get())) != EOF;) text += static_cast<char>(c);
  return text;
}

int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

std::string defaults() {
  reset_scores();
  std::string data;
  for (int g = 1; g <= 6; ++g)
    for (int r = 1; r <= 10; ++r) {
      std::string rec = hs_names[g][r];
      rec.resize(25, '\0');
      uint32_t v = static_cast<uint32_t>(hs_scores[g][r]);
      for (int i = 0; i < 4; ++i) rec += static_cast<char>((v >> (8 * i)) & 0xff);
      data += rec;
    }
  return data;
}

std::string old_file() {
  std::string data = defaults();
  data.replace(0, 7, std::string("Old\0\0\0\0", 7));  // over "Avery B"
  return data;
}

int temp_files(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    n += e.path().filename().string().rfind(".hiscores.", 0) == 0;
  return n;
}

class ScoreFile : public ::testing::Test {
 protected:
  temp_dir dir;
  std::string path = dir.file("hiscores.dat");
  file_score_store store{system_score_fs(), {path}};
  void SetUp() override { plat_use_score_store(&store); }
  void TearDown() override { plat_use_score_store(nullptr); }
};

// A file that cannot be read, or is no regular file, gives the default
// tables, one line on standard error, and is left exactly as it was.
TEST_F(ScoreFile, UnusableFileIsNeverReadOrWrittenOver) {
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
    std::string r = in_child(dir, [&]() -> std::string {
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
      err = stderr_of([&] { ok = save_scores(); });
      if (!ok || !err.empty()) return "quit said: " + err;
      return "";
    });
    if (r.rfind("skip", 0) == 0) GTEST_SKIP() << r;
    EXPECT_EQ(r, "");
    struct stat after;
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(temp_files(dir.path), 0);
  }
}

TEST_F(ScoreFile, SymbolicLinkStaysAndItsTargetGetsTheScores) {
  fs::create_directory(dir.path / "shared");
  dir.write("shared/real.dat", old_file());
  chmod(dir.file("shared/real.dat").c_str(), 0640);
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

// A read-only store (a replay) changes no file: no permission at start,
// no bytes at quit, and the save succeeds.
TEST_F(ScoreFile, ReadOnlyStoreChangesNothing) {
  dir.write("hiscores.dat", old_file());
  chmod(path.c_str(), 0444);
  file_score_store replay(system_score_fs(), {path, true});
  plat_use_score_store(&replay);
  make_scores_writable();
  load_scores();
  erase_scores();
  bool ok = save_scores();
  plat_use_score_store(&store);
  EXPECT_TRUE(ok);
  EXPECT_EQ(dir.read("hiscores.dat"), old_file());
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST_F(ScoreFile, NewFileIsReadableByItsOwnerWhateverTheUmask) {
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

TEST_F(ScoreFile, FolderThatTakesNoNewFileIsWrittenInPlace) {
  dir.write("hiscores.dat", old_file() + "tail");
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  std::string r = in_child(dir, [&]() -> std::string {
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

// Whether the save at quit can work is said at start, only when it cannot:
// a folder that takes no new file is fine while the file can be written.
TEST_F(ScoreFile, StartSaysWhenTheSaveCannotWork) {
  struct {
    const char* what;
    const char* path;    // the score file, in dir
    mode_t file_mode;    // 0: no file
    mode_t folder_mode;  // of dir
    const char* said;    // "" for nothing
  } cases[] = {
      {"file and folder writable", "hiscores.dat", 0644, 0755, ""},
      {"new file, folder writable", "hiscores.dat", 0, 0755, ""},
      {"read-only file, folder writable", "hiscores.dat", 0444, 0755, ""},
      {"writable file in place", "hiscores.dat", 0644, 0555, ""},
      {"new file, folder read-only", "hiscores.dat", 0, 0555,
       "hiscores.dat cannot be saved: its folder "},
      {"read-only file and folder", "hiscores.dat", 0444, 0555,
       "hiscores.dat cannot be saved: neither it nor its folder "},
      {"missing folder", "none/hiscores.dat", 0, 0755,
       "none/hiscores.dat cannot be saved: its folder "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(path);
    if (c.file_mode != 0) {
      dir.write("hiscores.dat", old_file());
      chmod(path.c_str(), c.file_mode);
    }
    std::string r = in_child(dir, [&]() -> std::string {
      if (chmod(dir.path.c_str(), c.folder_mode) != 0) return "chmod";
      std::string err = stderr_of([&] {
        file_score_store start(system_score_fs(), {dir.file(c.path)});
        std::vector<uint8_t> data(score_file_size);
        size_t n = 0;
        start.load(data.data(), data.size(), &n);
      });
      chmod(dir.path.c_str(), 0755);
      if (*c.said == '\0') return err;
      if (lines(err) != 1 || err.find(c.said) == std::string::npos) return "said: " + err;
      return "";
    });
    if (r.rfind("skip", 0) == 0) GTEST_SKIP() << r;
    EXPECT_EQ(r, "");
  }
}

TEST_F(ScoreFile, SaveRemovesOnlyOldTemporaryFilesOfItsOwn) {
  dir.write("hiscores.dat", old_file());
  const char* old_names[] = {".hiscores.Ab3dE9", ".hiscores.toolong7", ".hiscores.a-b_c.", "notes"};
  for (const char* n : old_names) {
    dir.write(n, "x");
    fs::last_write_time(dir.file(n), fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  dir.write(".hiscores.Fresh1", "x");  // could be another game's save under way
  load_scores();
  erase_scores();
  EXPECT_TRUE(save_scores());
  EXPECT_FALSE(fs::exists(dir.file(".hiscores.Ab3dE9")));
  for (const char* n : {".hiscores.toolong7", ".hiscores.a-b_c.", "notes", ".hiscores.Fresh1"})
    EXPECT_TRUE(fs::exists(dir.file(n))) << n;
  EXPECT_EQ(dir.read("hiscores.dat"), defaults());
}

// The store's system calls, made to fail or to kill the program at a chosen
// point of the save.
struct fault {
  static inline long budget = -1;   // bytes still written before writes fail; -1: no limit
  static inline bool once = false;  // only the first failed write fails, later ones go through
  static inline bool sync_fails = false, rename_fails = false;
  static inline bool kill_at_sync = false, kill_at_rename = false;

  static ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    if (budget == 0) {
      if (once) budget = -1;
      errno = ENOSPC;
      return -1;
    }
    if (budget > 0) n = std::min(n, static_cast<size_t>(budget));
    ssize_t w = ::pwrite(fd, buf, n, at);
    if (budget > 0 && w > 0) budget -= w;
    if (budget == 0 && kill_at_sync) raise(SIGKILL);  // killed after so many bytes
    return w;
  }
  static int fsync(int fd) {
    if (kill_at_sync) raise(SIGKILL);
    if (!sync_fails) return ::fsync(fd);
    errno = EIO;
    return -1;
  }
  static int rename(const char* from, const char* to) {
    if (kill_at_rename) raise(SIGKILL);
    if (!rename_fails) return ::rename(from, to);
    errno = EIO;
    return -1;
  }
  static void reset() {
    budget = -1;
    once = sync_fails = rename_fails = kill_at_sync = kill_at_rename = false;
  }
};

class ScoreSaveFault : public ScoreFile {
 protected:
  void SetUp() override {
    ScoreFile::SetUp();
    fault::reset();
    posix_store::score_io = {fault::pwrite, fault::fsync, fault::rename};
    dir.write("hiscores.dat", old_file());
  }
  void TearDown() override {
    posix_store::score_io = {::pwrite, ::fsync, ::rename};
    fault::reset();
    ScoreFile::TearDown();
  }
  // A temporary file that a run killed an hour ago left behind.
  void stale_temp() {
    dir.write(".hiscores.Kill3d", "cut");
    fs::last_write_time(dir.file(".hiscores.Kill3d"),
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  // Saves the default tables over the old file; "" when the save failed as
  // a failed save must: one line on standard error, the old file whole and
  // no temporary file left.
  std::string failed_save() {
    load_scores();
    erase_scores();
    bool ok = true;
    std::string err = stderr_of([&] { ok = save_scores(); });
    fault::reset();
    if (ok) return "the save succeeded";
    if (lines(err) != 1 || err.find("cannot save") == std::string::npos) return "it said: " + err;
    if (dir.read("hiscores.dat") != old_file()) return "the file is no longer the old one";
    if (temp_files(dir.path) != 0) return "a temporary file is left";
    return "";
  }
};

// A write cut after any number of bytes, a failed sync and a failed rename
// all leave the old file whole; a stale temporary file is removed as well.
TEST_F(ScoreSaveFault, SaveThatFailsAnywhereLeavesTheOldFile) {
  for (long k = 0; k < score_file_size; ++k) {
    stale_temp();
    fault::budget = k;
    std::string r = failed_save();
    if (!r.empty()) {
      ADD_FAILURE() << "write cut after " << k << " bytes: " << r;
      break;
    }
  }
  const char* what[] = {"sync", "rename"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(what[i]);
    stale_temp();
    (i == 0 ? fault::sync_fails : fault::rename_fails) = true;
    EXPECT_EQ(failed_save(), "");
  }
  fault::budget = score_file_size;  // every byte gets written: the new file
  load_scores();
  erase_scores();
  EXPECT_TRUE(save_scores());
  EXPECT_EQ(dir.read("hiscores.dat"), defaults());
  EXPECT_EQ(temp_files(dir.path), 0);
}

// Written in place (no new file can be made in the folder), a save cannot be
// atomic: what it promises is that a failed write or sync puts the old bytes
// back, given that writing them again works.
TEST_F(ScoreSaveFault, FailedSaveInPlacePutsTheOldBytesBack) {
  std::string r = in_child(dir, [&]() -> std::string {
    if (chmod(dir.path.c_str(), 0555) != 0) return "chmod";
    for (long k : {0L, 1L, 28L, 29L, 870L, 1739L, -1L}) {
      fault::once = true;
      if (k < 0)
        fault::sync_fails = true;
      else
        fault::budget = k;
      load_scores();
      erase_scores();
      bool ok = true;
      std::string err = stderr_of([&] { ok = save_scores(); });
      fault::reset();
      std::string what = k < 0 ? "failed sync" : "cut after " + std::to_string(k) + " bytes";
      if (ok || lines(err) != 1) return what + ": " + err;
      if (dir.read("hiscores.dat") != old_file()) return what + ": the old bytes are not back";
    }
    chmod(dir.path.c_str(), 0755);
    return "";
  });
  if (r.rfind("skip", 0) == 0) GTEST_SKIP() << r;
  EXPECT_EQ(r, "");
}

// The file after a save that gave every game a new best entry `name` (5000,
// as the one before it had): the tables shift down by one, so that the new
// file differs from the old one in every record.
std::string with_best(const std::string& before, const std::string& name) {
  std::string rec = name;
  rec.resize(name_size, '\0');
  for (uint32_t v = 5000, i = 0; i < 4; ++i) rec += static_cast<char>((v >> (8 * i)) & 0xff);
  std::string out;
  for (size_t g = 0; g < 6; ++g) out += rec + before.substr(g * 10 * rec.size(), 9 * rec.size());
  return out;
}

// Programs killed at random moments of their save, and at its edges (after
// some bytes of the new file, at its sync, just before the rename), leave the
// old file or the new one, whole. What they leave behind is removed once old.
TEST_F(ScoreSaveFault, KilledSavesLeaveTheOldOrTheNewFile) {
  constexpr int runs = 240;
  std::mt19937 rng(12345);
  auto save_in_child = [&](int run, int how) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (how == 0) fault::kill_at_rename = true;
    if (how == 1) fault::kill_at_sync = true;
    if (how == 2) {
      fault::kill_at_sync = true;  // when the budget is spent
      fault::budget = 1 + static_cast<long>(rng() % (score_file_size - 1));
    }
    load_scores();
    std::string name = "Run " + std::to_string(run);
    name.resize(name_size, '\0');
    for (int g = 1; g <= 6; ++g) journal_entry(g, name.data(), 5000);
    _exit(save_scores() ? 0 : 1);
  };
  // How long an unhindered save takes, fork included.
  auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(save_in_child(0, 3), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto took =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  int killed = 0;
  for (int run = 1; run <= runs; ++run) {
    std::string before = dir.read("hiscores.dat");
    int how = run % 4;  // 3: a kill at a random moment
    pid_t pid = save_in_child(run, how);
    if (how == 3) {
      usleep(static_cast<useconds_t>(rng() % (2 * took + 1)));
      kill(pid, SIGKILL);
    }
    waitpid(pid, &status, 0);
    killed += WIFSIGNALED(status);
    std::string after = dir.read("hiscores.dat");
    if (after != before && after != with_best(before, "Run " + std::to_string(run))) {
      ADD_FAILURE() << "run " << run << " (way " << how << ") left a file of " << after.size()
                    << " bytes that is neither the old nor the new one";
      break;
    }
  }
  EXPECT_GE(killed, runs * 3 / 4);  // the three ways at the edges always kill
  // A later save removes what the killed runs left, once it is old.
  for (const auto& e : fs::directory_iterator(dir.path))
    if (e.path().filename().string().rfind(".hiscores.", 0) == 0)
      fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  load_scores();
  erase_scores();
  EXPECT_TRUE(save_scores());
  EXPECT_EQ(temp_files(dir.path), 0);
  EXPECT_EQ(dir.read("hiscores.dat").size(), static_cast<size_t>(score_file_size));
}

// A share whose locks stay on this machine is told from its mount options
// (as /proc/self/mountinfo gives them: the mount's, then the file system's).
TEST(MountOptions, LocksThatOtherMachinesDoNotSeeAreFound) {
  const struct {
    const char* options;
    const char* unshared;  // nullptr: the locks are shared
  } cases[] = {
      {"rw,relatime,rw,vers=3.1.1,cache=strict,nobrl,uid=0", "nobrl"},
      {"rw,relatime,rw,vers=3.1.1,cache=strict,uid=0", nullptr},
      {"rw,relatime,rw,vers=3,nolock,proto=tcp,local_lock=all", "nolock"},
      {"rw,relatime,rw,vers=4.2,local_lock=posix", "nolock"},
      {"rw,relatime,rw,vers=4.2,local_lock=none", nullptr},
      {"rw,relatime,rw,vers=4.2,local_lock=flock", nullptr},  // record locks still shared
      {"nobrlx,xnolock", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const char* got = posix_store::unshared_lock_option(c.options);
    EXPECT_EQ(got == nullptr ? std::string("-") : got,
              c.unshared == nullptr ? std::string("-") : c.unshared);
  }
}

}  // namespace
