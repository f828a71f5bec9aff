// SIGINT, SIGTERM and SIGHUP end the program the way "Quit" does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "posix_only.h"
#include "temp_dir.h"

namespace {

TEST(Signals, EndTheProgramAsQuitDoes) {
  POSIX_PROGRAM_ONLY("signals (SIGTERM ends Wine's process unsaved)");
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    temp_dir dir;
    // A day of virtual time: far longer than the test waits.
    dir.write("script.txt", "tap Enter\ntap Enter\nstate\nwait 6000000\n");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (chdir(dir.path.c_str()) != 0) _exit(99);
      if (!freopen("out.txt", "w", stdout)) _exit(99);
      execl(GULPNIKS_BIN, GULPNIKS_BIN, "--headless", "--seed", "2", "--script", "script.txt",
            static_cast<char*>(nullptr));
      _exit(98);
    }
    // The game is running once it has printed its state.
    for (int i = 0; i < 1000 && dir.read("out.txt").find('\n') == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(dir.read("out.txt").find("\"screen\":1"), std::string::npos);
    kill(pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(dir.read("hiscores.dat").size(), 1740u);
  }
}

}  // namespace
