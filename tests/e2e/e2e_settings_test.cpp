// The machine's settings file names the class's score file: a game started
// without --scores keeps its Hall of Fame there; --scores still wins; a
// line the game cannot use is said, and the rest of the file still counts.
// The settings are found through XDG_CONFIG_DIRS, as on a machine whose
// administrator keeps them in a folder of their own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "posix_only.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct run_result {
  int status = -1;
  std::string err;
};

run_result run(const temp_dir& dir, const std::string& args) {
  fs::create_directories(dir.path / "cwd");
  dir.write("script.txt", "wait 2\ntap Esc\nwait 5\n");
  std::string cmd = "cd '" + dir.file("cwd") + "' && env XDG_CONFIG_DIRS='" + dir.file("etc") +
                    "' '" GULPNIKS_BIN "' --headless --seed 1 --script '" + dir.file("script.txt") +
                    "' " + args + " 2> '" + dir.file("err.txt") + "'";
  int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, dir.read("err.txt")};
}

}  // namespace

TEST(Settings, TheClassScoreFileIsUsedUnlessTheCommandLineNamesOne) {
  POSIX_PROGRAM_ONLY("the settings files of XDG");
  const struct {
    const char* what;
    const char* settings;  // the settings file's text
    const char* args;
    const char* saved_in;  // where the score file lands, in the temporary folder
    const char* said;      // in standard error, "" for nothing
  } cases[] = {
      {"a relative name, from the settings' folder", "# the class\nscores = class.dat\n", "",
       "etc/gulpniks/class.dat", ""},
      {"an absolute name", "[gulpniks]\r\nscores=@/shared/hiscores.dat\r\n", "",
       "shared/hiscores.dat", ""},
      {"--scores wins", "scores=class.dat\n", "--scores mine.dat", "cwd/mine.dat", ""},
      {"no setting: the current folder", "# nothing yet\n", "", "cwd/hiscores.dat", ""},
      {"a line that is no setting", "colour=blue\nscores=class.dat\n", "", "etc/gulpniks/class.dat",
       "gulpniks.conf: line 1: unknown setting \"colour\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    fs::create_directories(dir.path / "etc/gulpniks");
    fs::create_directories(dir.path / "shared");
    std::string text = c.settings;
    size_t at = text.find('@');
    if (at != std::string::npos) text.replace(at, 1, dir.path.string());
    dir.write("etc/gulpniks/gulpniks.conf", text);
    run_result r = run(dir, c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fs::file_size(dir.path / c.saved_in), 1740u);
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.path))
      files += e.path().extension() == ".dat";
    EXPECT_EQ(files, 1);  // nowhere else
    if (*c.said == '\0') {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
  }
}
