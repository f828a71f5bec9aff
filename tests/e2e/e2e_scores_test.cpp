// The score file across whole runs: games that save to one file at the same
// time, and a save that fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "posix_only.h"
#include "score_lock.h"
#include "temp_dir.h"

namespace {

// Multiples, quit at once with 0 points, enter the name, back to the menu
// (a state line there), then quit.
std::string enter_name_script(const std::string& name) {
  return "wait 3\ntap Enter\ntap Enter\nwait 3\n"
         "tap Esc\nwait 3\ntap Left\nwait 3\ntap Enter\nwait 30\n"
         "type " +
         name +
         "\ntap Enter\nwait 10\n"
         "tap Esc\nwait 5\nstate\ntap Esc\nwait 5\n";
}

// The same, but the game stays on the menu after its state line, for a day
// of virtual time: far longer than a test waits.
std::string enter_name_and_stay(const std::string& name) {
  std::string s = enter_name_script(name);
  return s.substr(0, s.rfind("tap Esc")) + "wait 6000000\n";
}

// "Erase Hall of Fame" in the Options menu, a state line, and the same stay.
const char* erase_and_stay =
    "tap Down\ntap Down\ntap Down\ntap Enter\ntap Down\ntap Enter\nwait 5\nstate\nwait 6000000\n";

// Starts the game headless in dir on script, saving to file.
pid_t start_game(const temp_dir& dir, const std::string& file, const std::string& script) {
  dir.write("script.txt", script);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path.c_str()) != 0) _exit(99);
    if (!freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) _exit(99);
    execl(GULPNIKS_BIN, GULPNIKS_BIN, "--headless", "--seed", "1", "--scores", file.c_str(),
          "--script", "script.txt", static_cast<char*>(nullptr));
    _exit(98);
  }
  return pid;
}

// True once the game in dir has printed its state line.
bool printed_state(const temp_dir& dir) {
  for (int i = 0; i < 1000; ++i) {
    if (dir.read("out.txt").find('\n') != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// True once process pid has kept file open for a while.
bool keeps_open(pid_t pid, const std::string& file) {
  std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  auto has_it = [&] {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(fds, ec))
      if (std::filesystem::read_symlink(e.path(), ec) == file) return true;
    return false;
  };
  for (int i = 0, seen = 0; i < 1000; ++i) {
    seen = has_it() ? seen + 1 : 0;
    if (seen == 5) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The name of game 1's record at rank r (from 1) in a score file.
std::string name_at(const std::string& data, int r) { return data.substr(29 * (r - 1)).c_str(); }

// A name entry and an erase reach the file at once, before any quit, and
// stay when the game is then killed outright.
TEST(ScoreFileRuns, ChangesAreStoredWhenTheyHappen) {
  const struct {
    const char* what;
    std::string script;
    const char* first_name;  // game 1, rank 1 afterwards
  } cases[] = {{"a name entry", enter_name_and_stay("Ann"), "Ann"},
               {"an erase", erase_and_stay, "Avery B"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    std::string file = dir.file("hiscores.dat");
    dir.write("hiscores.dat", std::string(1740, '\0'));  // all scores 0: every game enters
    pid_t pid = start_game(dir, file, c.script);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(printed_state(dir));
    EXPECT_EQ(name_at(dir.read("hiscores.dat"), 1), c.first_name);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::string data = dir.read("hiscores.dat");
    ASSERT_EQ(data.size(), 1740u);
    EXPECT_EQ(name_at(data, 1), c.first_name);
    EXPECT_EQ(dir.read("err.txt"), "");
  }
}

// Two games in one folder that enter their names at different moments both
// keep them, and their quits, with nothing left to save, change nothing.
TEST(ScoreFileRuns, GamesEnteringNamesInTurnKeepBoth) {
  POSIX_PROGRAM_ONLY("SIGTERM (it ends Wine's process unsaved)");
  temp_dir shared;
  std::string file = shared.file("hiscores.dat");
  shared.write("hiscores.dat", std::string(1740, '\0'));
  temp_dir dirs[2];
  pid_t pids[2];
  const char* names[2] = {"Ann", "Ben"};
  for (int i = 0; i < 2; ++i) {
    pids[i] = start_game(dirs[i], file, enter_name_and_stay(names[i]));
    ASSERT_GT(pids[i], 0);
    ASSERT_TRUE(printed_state(dirs[i]));
  }
  std::string data = shared.read("hiscores.dat");
  EXPECT_EQ(name_at(data, 1), "Ben");  // the later of two equal scores goes above
  EXPECT_EQ(name_at(data, 2), "Ann");
  for (pid_t pid : pids) kill(pid, SIGTERM);
  for (int i = 0; i < 2; ++i) {
    int status = 0;
    ASSERT_EQ(waitpid(pids[i], &status, 0), pids[i]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dirs[i].read("err.txt");
  }
  EXPECT_EQ(shared.read("hiscores.dat"), data);
}

TEST(ScoreFileRuns, GamesSavingAtOnceKeepEachOthersNames) {
  temp_dir shared;
  std::string file = shared.file("hiscores.dat");
  shared.write("hiscores.dat", std::string(1740, '\0'));  // all scores 0: every game enters
  // Holding the file's lock keeps every game waiting at its save until all
  // of them have read the file and entered a name.
  int lock_fd = open(file.c_str(), O_RDWR | O_CLOEXEC);  // not held by the games
  ASSERT_GE(lock_fd, 0);
  ASSERT_TRUE(hold_score_lock(lock_fd));

  const std::vector<std::string> names = {"Ann", "Ben", "Cat"};
  std::vector<temp_dir> dirs(names.size());
  std::vector<pid_t> pids;
  for (size_t i = 0; i < names.size(); ++i) {
    dirs[i].write("script.txt", enter_name_script(names[i]));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (chdir(dirs[i].path.c_str()) != 0) _exit(99);
      if (!freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) _exit(99);
      execl(GULPNIKS_BIN, GULPNIKS_BIN, "--headless", "--seed", "1", "--scores", file.c_str(),
            "--script", "script.txt", static_cast<char*>(nullptr));
      _exit(98);
    }
    pids.push_back(pid);
  }
  // Each game saves its name as the entry ends, and waits there for the lock
  // with the file open (opened at start only for a moment).
  for (pid_t pid : pids) EXPECT_TRUE(keeps_open(pid, file)) << pid;
  for (const auto& d : dirs) EXPECT_EQ(d.read("out.txt"), "");
  close(lock_fd);
  for (const auto& d : dirs) EXPECT_TRUE(printed_state(d));
  for (const auto& d : dirs) EXPECT_NE(d.read("out.txt").find("\"screen\":0"), std::string::npos);

  for (size_t i = 0; i < pids.size(); ++i) {
    int status = 0;
    ASSERT_EQ(waitpid(pids[i], &status, 0), pids[i]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dirs[i].read("err.txt");
    EXPECT_FALSE(std::filesystem::exists(dirs[i].file("hiscores.dat")));  // --scores was used
  }
  std::string data = shared.read("hiscores.dat");
  ASSERT_EQ(data.size(), 1740u);
  std::set<std::string> top;  // game 1, ranks 1 to 3, in the order the saves came
  for (int r = 0; r < 3; ++r) top.insert(data.substr(29 * r).c_str());
  EXPECT_EQ(top, std::set<std::string>(names.begin(), names.end()));
  EXPECT_EQ(data.substr(29 * 3, 1), std::string(1, '\0'));  // rank 4 as it was
}

// SIGTERM while the name entry's save waits for the lock another game
// holds: the wait ends soon, the names are said not to be saved, the save
// at quit does not wait the whole wait again, and the status says it.
TEST(ScoreFileRuns, SigtermDuringTheLockWaitEndsItUnsaved) {
  POSIX_PROGRAM_ONLY("Wine ends a Windows program on SIGTERM without its handlers");
  temp_dir dir;
  std::string file = dir.file("hiscores.dat");
  dir.write("hiscores.dat", std::string(1740, '\0'));
  int lock_fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(lock_fd, 0);
  ASSERT_TRUE(hold_score_lock(lock_fd));
  pid_t pid = start_game(dir, file, enter_name_and_stay("Ann"));
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(keeps_open(pid, file));  // waiting at its save
  kill(pid, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  // Far longer than the wait after a request to close; a hang fails here.
  for (int i = 0; i < 600 && ended == 0; ++i) {
    ended = waitpid(pid, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (ended == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the game went on waiting: " << dir.read("err.txt");
  }
  close(lock_fd);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  std::string err = dir.read("err.txt");
  EXPECT_NE(err.find("asked to close"), std::string::npos) << err;
  EXPECT_NE(err.find("not saved"), std::string::npos) << err;
  EXPECT_EQ(err.find("kept it locked too long"), std::string::npos) << err;
  EXPECT_EQ(dir.read("hiscores.dat"), std::string(1740, '\0'));
  EXPECT_EQ(dir.read("out.txt"), "");  // no state line: the entry was never saved
}

TEST(ScoreFileRuns, FailedSaveEndsWithStatusOneAndLeavesTheOldFile) {
  POSIX_PROGRAM_ONLY("/proc and POSIX's error texts");
  temp_dir dir;
  std::string old = std::string("Kept X\0", 7) + std::string(22, '\x01');  // one record
  dir.write("hiscores.dat", old);
  // "Erase Hall of Fame" in the Options menu, then quit: there is a change to save.
  dir.write("script.txt",
            "tap Down\ntap Down\ntap Down\ntap Enter\ntap Down\ntap Enter\nwait 5\ntap Esc\n");
  // A file size limit below 1740 bytes: the write fails (SIGXFSZ does not
  // kill the program).
  std::string cmd = "cd '" + dir.path.string() +
                    "' && ulimit -f 1 && '" GULPNIKS_BIN
                    "' --headless --script script.txt > out.txt 2> err.txt";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  std::string err = dir.read("err.txt");
  // Once when the erase is saved, once at quit, which tries again.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  EXPECT_NE(err.find("cannot save hiscores.dat"), std::string::npos) << err;
  EXPECT_EQ(dir.read("hiscores.dat"), old);
  for (const auto& e : std::filesystem::directory_iterator(dir.path))
    EXPECT_NE(e.path().filename().string().rfind(".hiscores.", 0), 0u) << e.path();
}

}  // namespace
