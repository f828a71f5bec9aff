// The whole program, headless: start, the main menu, quitting, the score
// file at quit, and what the command line and a script can get wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "posix_only.h"
#include "run_game.h"

namespace {

std::string default_file() {
  static const char* names[10] = {"Avery B", "Robin F", "Jo H",    "Cy M",    "Robin T",
                                  "Sasha K", "Devon K", "Elena V", "Quinn V", "Quinn W"};
  std::string data;
  for (int g = 1; g <= 6; ++g)
    for (int r = 1; r <= 10; ++r) {
      std::string rec = names[r - 1];
      rec.resize(25, '\0');
      uint32_t v = 1100 - 100 * r;
      for (int i = 0; i < 4; ++i) rec += static_cast<char>((v >> (8 * i)) & 0xff);
      data += rec;
    }
  return data;
}

TEST(Program, StartsOnTheMainMenuAndEscQuits) {
  temp_dir dir;
  game_run r = run_game(dir,
                        "wait 5\nstate\n"
                        "tap Up\nstate\n"
                        "tap Down\nstate\n"
                        "tap Down\ntap Down\ntap Down\ntap Down\ntap Down\nstate\n"
                        "tap Esc\nwait 10\nstate\n");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 4u) << r.out;  // the last state comes after the program ended
  EXPECT_EQ(r.states[0]["screen"], 0);
  EXPECT_EQ(r.states[0]["menu_cursor"], 0);
  EXPECT_EQ(r.states[0]["grade"], 3);
  EXPECT_GE(r.states[0]["frame"], 4);
  EXPECT_EQ(r.states[0]["hs"][0][0]["name"], "Avery B");
  EXPECT_EQ(r.states[0]["hs"][5][9]["score"], 100);
  EXPECT_EQ(r.states[1]["menu_cursor"], 4);  // Up on the first item wraps to "Quit"
  EXPECT_EQ(r.states[2]["menu_cursor"], 0);  // Down on "Quit" wraps to the first
  EXPECT_EQ(r.states[3]["menu_cursor"], 0);  // five Downs go round once
  EXPECT_EQ(dir.read("hiscores.dat"), default_file());
}

TEST(Program, QuitItemAndEndOfScriptSaveLikeEsc) {
  for (const char* script : {"tap Up\ntap Enter\nwait 5\n", "wait 30\n", ""}) {
    SCOPED_TRACE(script);
    temp_dir dir;
    game_run r = run_game(dir, script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("hiscores.dat"), default_file());
  }
}

TEST(Program, ReadOnlyScoreFileIsRewrittenAtQuit) {
  temp_dir dir;
  std::string first = default_file().substr(0, 29);
  first.replace(0, 7, "Kept X\0", 7);
  dir.write("hiscores.dat", first);  // one record only, then read-only
  chmod(dir.file("hiscores.dat").c_str(), 0444);
  // Multiples, left at once with 0 points: a name at rank 2, then quit.
  game_run r = run_game(dir,
                        "wait 3\ntap Enter\ntap Enter\nwait 3\ntap Esc\nwait 3\ntap Left\nwait 3\n"
                        "tap Enter\nwait 30\ntype Mine\ntap Enter\nwait 10\ntap Esc\nwait 5\n"
                        "tap Esc\nwait 5\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::string data = dir.read("hiscores.dat");
  ASSERT_EQ(data.size(), 1740u);
  EXPECT_EQ(data.substr(0, 7), std::string("Kept X\0", 7));
  EXPECT_EQ(data.substr(29, 5), std::string("Mine\0", 5));
  struct stat st;
  ASSERT_EQ(stat(dir.file("hiscores.dat").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST(Program, BadScriptStopsBeforeStart) {
  struct {
    const char* what;
    std::string script;
    const char* line;
  } cases[] = {
      {"unknown command", "wait 1\njump 3\n", ":2:"},
      {"unknown key", "# fine\n\ntap Shiftlock\n", ":3:"},
      {"wait without a number", "wait soon\n", ":1:"},
      {"code out of range", "code 0\n", ":1:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    game_run r = run_game(dir, c.script);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("hiscores.dat")));
  }
}

TEST(Program, ShotsThatCannotBeWrittenFailTheRunAfterTheScript) {
  temp_dir dir;
  game_run r = run_game(dir, "shot no/such/dir/a.png\nwait 1\nshot ok.png\nshot /b.png/\nstate\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.states.size(), 1u);  // the script ran to its end
  EXPECT_TRUE(std::filesystem::exists(dir.file("ok.png")));
  EXPECT_NE(r.err.find("gulpniks: screenshots not written: no/such/dir/a.png, /b.png/\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(dir.read("hiscores.dat"), default_file());
}

// A state line that cannot be written ends the run with status 1 and one
// line, and the quit still saves; a file never keeps half a line. Output
// closed outright goes to /dev/null, which takes every line.
TEST(Program, StateLinesThatCannotBeWrittenEndTheRun) {
  POSIX_PROGRAM_ONLY("ulimit, /dev/full and closed descriptors");
  struct {
    const char* limit;
    const char* out;
    int status;
  } cases[] = {
      {"", ">&-", 0},
      {"", "| true", 1},                  // a pipe whose reader has gone
      {"", "> /dev/full", 1},             // no room
      {"ulimit -f 4; ", "> out.txt", 1},  // room for one line of about 3 KB, not two
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    temp_dir dir;
    dir.write("script.txt", "state\nwait 5\nstate\ntap Down\nstate\ntap Esc\nwait 5\n");
    std::string cmd = "cd '" + dir.path.string() + "' && bash -c '{ " + c.limit +
                      "sleep 0.1; \"$0\" --headless --seed 1 --script script.txt 2> err.txt; "
                      "echo $? > status.txt; } " +
                      c.out + "' '" GULPNIKS_BIN "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string err = dir.read("err.txt");
    EXPECT_EQ(dir.read("status.txt"), std::to_string(c.status) + "\n") << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.status) << err;
    if (c.status != 0) {
      EXPECT_EQ(err.rfind("gulpniks: cannot write a state line: ", 0), 0u) << err;
    }
    EXPECT_EQ(dir.read("hiscores.dat"), default_file());
    std::string out = dir.read("out.txt");
    if (out.empty()) continue;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one whole line, then nothing";
    EXPECT_TRUE(nlohmann::json::accept(out)) << out;
  }
}

TEST(Program, CommandLine) {
  struct {
    const char* args;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {"--help", 0, "--seed", ""},
      {"-h", 0, "Exit status", ""},
      {"--version", 0, "gulpniks ", ""},
      {"--bogus", 2, "", "gulpniks: unknown option --bogus (try --help)\n"},
      {"-x", 2, "", "gulpniks: unknown option -x (try --help)\n"},
      {"--seed many", 2, "", "--seed"},
      {"--seed", 2, "", "gulpniks: missing value for --seed (try --help)\n"},
      {"--script /nonexistent/script.txt", 2, "", "script"},
      {"--record rec.txt", 2, "", "--record and --replay are for the window"},
      {"--replay rec.txt", 2, "", "--record and --replay are for the window"},
      {"", 2, "", "gulpniks: --headless needs --script (try --help)\n"},
      {"--seed 1", 2, "", "--headless needs --script"},
      // A forgotten value: the next option is not taken for it.
      {"--script s.txt --record --fullscreen", 2, "",
       "gulpniks: missing value for --record: --fullscreen begins with \"-\" (try --help)\n"},
      {"--scores --script s.txt", 2, "", "missing value for --scores: --script begins with"},
      {"--script s.txt --seed --x", 2, "", "missing value for --seed: --x begins with"},
      {"--script=-x", 2, "", "missing value for --script: -x begins with"},
      // Values after "=", a file named "-x" as ./-x, and "-" as a name.
      {"--seed=1 --script=s.txt", 0, "{", ""},
      {"--script ./-x --scores=-", 0, "{", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    temp_dir dir;
    dir.write("s.txt", "state\n");
    dir.write("-x", "state\n");
    std::string cmd = "cd '" + dir.path.string() + "' && '" GULPNIKS_BIN "' --headless " + c.args +
                      " > out.txt 2> err.txt";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(rc), c.status);
    EXPECT_NE(dir.read("out.txt").find(c.out), std::string::npos) << dir.read("out.txt");
    std::string err = dir.read("err.txt");
    EXPECT_NE(err.find(c.err), std::string::npos) << err;
    if (c.status == 2) {
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("--fullscreen")));
  }
  temp_dir dir;
  ASSERT_EQ(run_game(dir, "state\n", "--scores=-").status, 0);
  EXPECT_EQ(dir.read("-"), default_file());
}

// A recording never goes over the score file, however the two are named;
// without the check the window could not open here (no display), but the
// score file would already be cut.
TEST(Program, RecordingNeverWritesOverTheScoreFile) {
  POSIX_PROGRAM_ONLY("symbolic and hard links");
  const char* cases[] = {
      "--record hiscores.dat",
      "--record ./sub/../hiscores.dat",
      "--record link.dat",
      "--record other.dat --scores ./other.dat",  // neither exists yet
      "--record kept.dat --scores hard.dat",      // a hard link
      "--record dangling.dat --scores gone.dat",  // a link to a score file not made yet
      "--record chain.dat --scores gone.dat",     // a link to that link
      "--record gone.dat --scores dangling.dat",  // the score file is the link
      "--record sub/../dangling.dat --scores ./sub/../gone.dat",
  };
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    temp_dir dir;
    dir.write("hiscores.dat", default_file());
    dir.write("kept.dat", default_file());
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_symlink("hiscores.dat", dir.file("link.dat"));
    std::filesystem::create_hard_link(dir.file("kept.dat"), dir.file("hard.dat"));
    std::filesystem::create_symlink("gone.dat", dir.file("dangling.dat"));
    std::filesystem::create_symlink(dir.file("dangling.dat"), dir.file("chain.dat"));
    std::string cmd = "cd '" + dir.path.string() +
                      "' && env -u DISPLAY -u WAYLAND_DISPLAY '" GULPNIKS_BIN "' " + args +
                      " > out.txt 2> err.txt";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 2) << dir.read("err.txt");
    EXPECT_NE(dir.read("err.txt").find("--record names the score file"), std::string::npos)
        << dir.read("err.txt");
    EXPECT_EQ(dir.read("hiscores.dat"), default_file());
    EXPECT_EQ(dir.read("kept.dat"), default_file());
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.dat")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("gone.dat")));
  }
}

// A recording that cannot be written stops the program before its window
// (its first line fails here, so no display is needed), with one line and
// status 1; a closed pipe is a failed write, not SIGPIPE.
TEST(Program, ARecordingThatCannotBeWrittenStopsTheProgram) {
  POSIX_PROGRAM_ONLY("/dev/full and /dev/stdout");
  const std::pair<const char*, const char*> cases[] = {{"/dev/full", ""},
                                                       {"/dev/stdout", " | true"}};
  for (auto [file, out] : cases) {
    SCOPED_TRACE(file);
    temp_dir dir;
    std::string cmd =
        "cd '" + dir.path.string() +
        "' && bash -c '{ sleep 0.1; env -u DISPLAY -u WAYLAND_DISPLAY \"$0\" --record " + file +
        " 2> err.txt; echo $? > status.txt; }" + out + "' '" GULPNIKS_BIN "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string err = dir.read("err.txt");
    EXPECT_EQ(dir.read("status.txt"), "1\n") << err;
    EXPECT_EQ(err.rfind("gulpniks: cannot write the recording /dev/", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

// A recording cut short plays up to its last whole line, says so once and
// fails the run; with its end it plays as any script.
TEST(Program, ACutRecordingPlaysUpToItsLastWholeLineAndFails) {
  const std::string start = "recording\nseed 1\nautorepeat off\nwait 3\nstate\nwait 2\n";
  struct {
    std::string text;
    int status;
    size_t states;
  } cases[] = {
      {start + "state\nend\n", 0, 2},
      {start + "state\nend", 1, 2},
      {start + "sta", 1, 1},
      {start, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    temp_dir dir;
    game_run r = run_game(dir, c.text, "");
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.states.size(), c.states) << r.out;
    if (c.status == 1) {
      EXPECT_EQ(r.err, "gulpniks: script.txt: the recording was cut short after line " +
                           std::to_string(std::count(c.text.begin(), c.text.end(), '\n')) +
                           " (it has no end line): replayed up to there\n");
    }
    EXPECT_EQ(dir.read("hiscores.dat"), default_file());
  }
}

// A script's seed plays as --seed does, and --seed wins over it.
TEST(Program, ScriptSeedUnlessTheCommandLineGivesOne) {
  const std::string game = "tap Enter\ntap Enter\nwait 3\nstate\n";
  auto board = [&](const std::string& script, const std::string& args) {
    temp_dir dir;
    game_run r = run_game(dir, script, args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.states.empty() ? nlohmann::json() : r.states.back()["board"];
  };
  nlohmann::json five = board(game, "--seed 5"), six = board(game, "--seed 6");
  ASSERT_NE(five, six);
  EXPECT_EQ(board("seed 5\n" + game, ""), five);
  EXPECT_EQ(board(game + "seed 5\n", ""), five);
  EXPECT_EQ(board("seed 5\n" + game, "--seed 6"), six);
}

// A display that cannot open ends the run with status 1 and one line that
// names it; the failed start leaves nothing behind: no score file, no
// recording, and a recording's file that existed as it was.
TEST(Program, DisplayThatCannotOpenEndsWithStatusOneAndLeavesNothing) {
  POSIX_PROGRAM_ONLY("a display taken away (Wine needs its X display)");
  struct {
    const char* env;
    const char* args;
    const char* said;
  } cases[] = {
      {"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "",
       "gulpniks: cannot open the display: no window system"},
      {"-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:77", "--record new.txt",
       "gulpniks: cannot open the display (DISPLAY=:77): "},
      {"-u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 DISPLAY=:77", "--record old.txt --seed 2",
       "gulpniks: cannot open the display (SDL_VIDEODRIVER=x11, DISPLAY=:77): "},
      {"-u DISPLAY -u WAYLAND_DISPLAY", "--record sub/new.txt",
       "gulpniks: cannot write the recording sub/new.txt: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env + std::string(" ") + c.args);
    temp_dir dir;
    dir.write("old.txt", "kept\n");
    // SDL's start (D-Bus) keeps allocations until exit; leak checks there
    // say nothing about the game.
    std::string cmd = "cd '" + dir.path.string() + "' && env " + c.env +
                      " ASAN_OPTIONS=detect_leaks=0 '" GULPNIKS_BIN "' " + c.args +
                      " > out.txt 2> err.txt";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    std::string err = dir.read("err.txt");
    EXPECT_EQ(err.rfind(c.said, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("hiscores.dat")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.txt")));
    EXPECT_EQ(dir.read("old.txt"), "kept\n");
  }
}

// Standard output carries the state lines only, whatever else is said.
TEST(Program, StandardOutputIsStateLinesOnly) {
  temp_dir dir;
  game_run r = run_game(dir, "state\nshot no/such/a.png\nwait 1\nstate\n",
                        "--seed 1 --stats --scores nodir/hiscores.dat");
  EXPECT_EQ(r.status, 1);  // the shot and the save
  std::istringstream lines(r.out);
  int n = 0;
  for (std::string l; std::getline(lines, l); ++n) EXPECT_TRUE(nlohmann::json::accept(l)) << l;
  EXPECT_EQ(n, 2);
  EXPECT_NE(r.err.find("screenshots not written"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("cannot be saved"), std::string::npos) << r.err;
}

// A score file that cannot be saved is said at start, and the game plays
// all the same; the save at quit fails as it would have (a run that changed
// nothing still ends with status 0: no name was lost).
// Once at start, not again as each Hall of Fame table opens (which reads
// the file again).
TEST(Program, ScoreFileThatCannotBeSavedIsSaidAtStart) {
  POSIX_PROGRAM_ONLY("POSIX's error texts");
  const std::string open_table = "tap Down\nwait 3\ntap Enter\nwait 5\ntap Enter\nwait 10\n";
  for (const std::string& script :
       {std::string("wait 2\nstate\n"),
        "wait 2\n" + open_table + "tap Esc\nwait 5\n" + open_table + "state\n"}) {
    temp_dir dir;
    game_run r = run_game(dir, script, "--seed 1 --scores nodir/hiscores.dat");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.states.size(), 1u);
    EXPECT_EQ(r.err,
              "gulpniks: nodir/hiscores.dat cannot be saved: its folder nodir: No such file "
              "or directory\n"
              "gulpniks: cannot save nodir/hiscores.dat: No such file or directory\n");
  }
}

}  // namespace
