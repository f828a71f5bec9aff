// --data-folder: the game runs in $XDG_DATA_HOME/gulpniks (or
// ~/.local/share/gulpniks), made where it is missing, whatever directory it
// was started in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include "posix_only.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct data_run {
  int status = -1;
  std::string err;
};

// Runs the program headless from dir/cwd with HOME=dir/home and the given
// XDG_DATA_HOME (unset when null); the script quits at once, which saves.
data_run run_in(const temp_dir& dir, const char* xdg, const std::string& args) {
  fs::create_directories(dir.path / "cwd");
  fs::create_directories(dir.path / "home");
  dir.write("script.txt", "wait 2\ntap Esc\nwait 5\n");
  std::string env =
      xdg != nullptr ? "XDG_DATA_HOME='" + std::string(xdg) + "'" : "-u XDG_DATA_HOME";
  env += " HOME='" + dir.file("home") + "'";
  std::string cmd = "cd '" + dir.file("cwd") + "' && env " + env +
                    " '" GULPNIKS_BIN "' --headless --seed 1 --script '" + dir.file("script.txt") +
                    "' " + args + " 2> '" + dir.file("err.txt") + "'";
  int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, dir.read("err.txt")};
}

// The size of a file, -1 when there is none.
long size_of(const fs::path& p) {
  std::error_code ec;
  auto n = fs::file_size(p, ec);
  return ec ? -1 : static_cast<long>(n);
}

unsigned mode_of(const fs::path& p) {
  struct stat st = {};
  return stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST(DataFolder, ScoresGoToTheDataFolderNotTheStartingDirectory) {
  POSIX_PROGRAM_ONLY("the data folder of XDG");
  struct {
    const char* xdg;     // XDG_DATA_HOME (null: unset)
    bool in_temp;        // XDG_DATA_HOME is that folder of the temporary folder
    const char* folder;  // where the score file must land, in the temporary folder
  } cases[] = {
      {nullptr, false, "home/.local/share/gulpniks"},
      {"xdg", true, "xdg/gulpniks"},
      {"", false, "home/.local/share/gulpniks"},
      {"relative/data", false, "home/.local/share/gulpniks"},  // not absolute: ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    temp_dir dir;
    std::string xdg = c.xdg == nullptr ? "" : c.in_temp ? dir.file(c.xdg) : c.xdg;
    data_run r = run_in(dir, c.xdg ? xdg.c_str() : nullptr, "--data-folder");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(size_of(dir.path / c.folder / "hiscores.dat"), 1740);
    EXPECT_FALSE(fs::exists(dir.path / "cwd" / "hiscores.dat"));
    EXPECT_FALSE(fs::exists(dir.path / "home" / "hiscores.dat"));
    // Every level the program made is private to the player.
    for (fs::path p = dir.path / c.folder; p != dir.path && p != dir.path / "home";
         p = p.parent_path())
      EXPECT_EQ(mode_of(p), 0700u) << p;
  }
}

TEST(DataFolder, ExistingFolderKeepsItsModeAndRelativeScoresPathMeansThere) {
  POSIX_PROGRAM_ONLY("the data folder of XDG");
  temp_dir dir;
  fs::create_directories(dir.path / "xdg" / "gulpniks");
  chmod(dir.file("xdg/gulpniks").c_str(), 0750);
  data_run r = run_in(dir, dir.file("xdg").c_str(), "--data-folder --scores class.dat");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(mode_of(dir.path / "xdg" / "gulpniks"), 0750u);
  EXPECT_EQ(size_of(dir.path / "xdg" / "gulpniks" / "class.dat"), 1740);
}

TEST(DataFolder, FolderThatCannotBeMadeEndsWithStatusOne) {
  POSIX_PROGRAM_ONLY("the data folder of XDG");
  temp_dir dir;
  dir.write("plain-file", "x");  // a file where a folder must go
  for (std::string xdg : {dir.file("plain-file"), dir.file("plain-file") + "/deeper"}) {
    SCOPED_TRACE(xdg);
    data_run r = run_in(dir, xdg.c_str(), "--data-folder");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("gulpniks: cannot use the data folder: " + dir.file("plain-file"), 0), 0u)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir.path / "cwd" / "hiscores.dat"));
  }
}

// A data folder that cannot be used names the real cause, and nothing is
// made for it: a path too long for the system or a name too long for the
// file system is found before the first folder is made.
TEST(DataFolder, UnusablePathsNameTheirCauseAndMakeNothing) {
  POSIX_PROGRAM_ONLY("the data folder of XDG");
  temp_dir dir;
  fs::create_directory_symlink(dir.file("missing"), dir.file("dangling"));
  dir.write("plain-file", "x");
  fs::create_symlink(dir.file("plain-file"), dir.file("to-file"));
  std::string deep = dir.file("new");
  while (deep.size() < 5000) deep += "/" + std::string(200, 'd');
  const std::pair<std::string, std::string> cases[] = {
      {deep, "File name too long ("},
      {dir.file("new/") + std::string(300, 'n'), "File name too long (a name of 300 bytes"},
      {dir.file("dangling"),
       "dangling: a symbolic link to " + dir.file("missing") + ", which does not exist"},
      {dir.file("dangling/sub"), "which does not exist"},
      {dir.file("to-file/sub"), "to-file: Not a directory"},
  };
  for (const auto& [xdg, reason] : cases) {
    SCOPED_TRACE(xdg.substr(0, 120));
    data_run r = run_in(dir, xdg.c_str(), "--data-folder");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("gulpniks: cannot use the data folder: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir.path / "new"));
    EXPECT_FALSE(fs::exists(dir.path / "missing"));
  }
}

// A run refused before it starts (a script that is not there) leaves no
// data folder behind that it made; one that was there stays.
TEST(DataFolder, RefusedRunLeavesNoFolderItMade) {
  POSIX_PROGRAM_ONLY("the data folder of XDG");
  for (bool was_there : {false, true}) {
    SCOPED_TRACE(was_there ? "the folder was there" : "no folder yet");
    temp_dir dir;
    if (was_there) fs::create_directories(dir.path / "home/.local/share/gulpniks");
    fs::create_directories(dir.path / "cwd");
    fs::create_directories(dir.path / "home");
    std::string cmd = "cd '" + dir.file("cwd") + "' && env -u XDG_DATA_HOME HOME='" +
                      dir.file("home") +
                      "' '" GULPNIKS_BIN "' --headless --script none.txt --data-folder 2> '" +
                      dir.file("err.txt") + "'";
    int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2) << dir.read("err.txt");
    EXPECT_EQ(fs::exists(dir.path / "home/.local/share/gulpniks"), was_there);
    EXPECT_EQ(fs::exists(dir.path / "home/.local"), was_there);
  }
}
