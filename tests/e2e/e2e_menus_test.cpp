// Journeys through the shell's menus, played headless.
#include <gtest/gtest.h>

#include "run_game.h"

namespace {

// Plays key scripts in the headless game and compares the state it prints with the expected
// screen, cursor and settings. Menu moves are relative to where the cursor stands, so the order of
// taps in a script decides which item Enter takes. Most cases are rows of a table that one test
// runs through, after longer key presses have been written out in full; the other tests check what
// a row has no field for, such as the board or the score file. Each run has its own temporary
// directory, so scores saved by one never reach the next.
struct journey {
  const char* what;
  const char* script;  // ends with one `state`
  // The table fills these numbers by position: 4, 0, 6, 0 means screen 4, cursor 0, grade 6, page
  // 0.
  int screen;
  int menu_cursor;
  int grade;
  // Compared only when screen is 3; other rows put 0 here.
  int info_page;
};

// Every script starts on the main menu; Down moves to the item below. A
// `tap` is released after 2 frames, within the 35 ms pause of a page turn,
// so pages are turned with a longer press.
std::string expand(const std::string& script) {
  std::string out;
  size_t pos = 0, at;
  while ((at = script.find("press Space\n", pos)) != std::string::npos) {
    out += script.substr(pos, at - pos) + "down Space\nwait 5\nup Space\nwait 5\n";
    // 12 is the length of "press Space\n", newline included, so the search goes on at the start of
    // the next command.
    pos = at + 12;
  }
  // The text after the last match, or the whole script when it has no such press.
  return out + script.substr(pos);
}

const journey journeys[] = {
    {"Hall of Fame table, then the main menu",
     "tap Down\ntap Enter\ntap Down\ntap Enter\nwait 5\ntap Esc\nwait 5\nstate\n", 0, 0, 3, 0},
    {"Esc from the Hall of Fame menu", "tap Down\ntap Enter\ntap Down\ntap Esc\nwait 5\nstate\n", 0,
     0, 3, 0},
    {"Esc from Choose Your Game", "tap Enter\ntap Down\ntap Esc\nwait 5\nstate\n", 0, 0, 3, 0},
    {"Back to Main Menu",
     "tap Down\ntap Down\ntap Down\ntap Enter\ntap Up\ntap Enter\nwait 5\nstate\n", 0, 0, 3, 0},
    {"Esc from the options", "tap Down\ntap Down\ntap Down\ntap Enter\ntap Esc\nwait 5\nstate\n", 0,
     0, 3, 0},
    {"grade 6 set, options shown again",
     "tap Down\ntap Down\ntap Down\ntap Enter\ntap Enter\n"
     "tap Down\ntap Down\ntap Down\ntap Enter\nwait 5\nstate\n",
     4, 0, 6, 0},
    {"Esc in Set Grade Level keeps the grade",
     "tap Down\ntap Down\ntap Down\ntap Enter\ntap Enter\ntap Down\ntap Esc\nwait 5\nstate\n", 4, 0,
     3, 0},
    {"the page turns on the next key event",
     "tap Down\ntap Down\ntap Enter\nwait 5\ndown Space\nwait 10\nstate\n", 3, 0, 3, 0},
    {"and after the release",
     "tap Down\ntap Down\ntap Enter\nwait 5\ndown Space\nwait 10\nup Space\nwait 5\nstate\n", 3, 0,
     3, 1},
    // The page turns whenever in a frame the press comes (the release 10
    // frames later is no turn of its own).
    {"a press 1 ms after a frame boundary",
     "tap Down\ntap Down\ntap Enter\nwait 5\nwait 1ms\ndown Space\nwait 10\nup Space\nwait "
     "5\nstate\n",
     3, 0, 3, 1},
    {"a press 2 ms after a frame boundary",
     "tap Down\ntap Down\ntap Enter\nwait 5\nwait 2ms\ndown Space\nwait 10\nup Space\nwait "
     "5\nstate\n",
     3, 0, 3, 1},
    {"a press 3 ms after a frame boundary",
     "tap Down\ntap Down\ntap Enter\nwait 5\nwait 3ms\ndown Space\nwait 10\nup Space\nwait "
     "5\nstate\n",
     3, 0, 3, 1},
    {"Esc from page 3",
     "tap Down\ntap Down\ntap Enter\nwait 5\npress Space\npress Space\npress Space\nwait 5\nstate\n"
     "tap Esc\nwait 5\nstate\n",
     0, 0, 3, 0},
    {"after page 5 the main menu",
     "tap Down\ntap Down\ntap Enter\nwait 5\n"
     "press Space\npress Space\npress Space\npress Space\npress Space\npress Space\nwait "
     "5\nstate\n",
     0, 0, 3, 0},
};

TEST(Menus, Journeys) {
  for (const auto& j : journeys) {
    SCOPED_TRACE(j.what);
    temp_dir dir;
    game_run r = run_game(dir, expand(j.script));
    EXPECT_EQ(r.status, 0) << r.err;
    // back() needs at least one state; a run without any ends the whole test here, leaving later
    // rows unplayed.
    ASSERT_FALSE(r.states.empty()) << r.out;
    // The last state counts: the row that leaves page 3 prints one on the page and another after
    // Esc.
    const auto& s = r.states.back();
    EXPECT_EQ(s["screen"], j.screen);
    EXPECT_EQ(s["menu_cursor"], j.menu_cursor);
    EXPECT_EQ(s["grade"], j.grade);
    EXPECT_EQ(s["crt"], 0);
    if (j.screen == 3) {
      EXPECT_EQ(s["info_page"], j.info_page);
    }
  }
}

// The row that leaves page 3 is judged only by the main menu at its end, so this shows that three
// presses do reach that page.
TEST(Menus, PageThreeReachedBeforeEsc) {
  temp_dir dir;
  game_run r = run_game(
      dir, expand("tap Down\ntap Down\ntap Enter\nwait 5\npress Space\npress Space\npress Space\n"
                  "wait 5\nstate\n"));
  ASSERT_EQ(r.states.size(), 1u);
  EXPECT_EQ(r.states[0]["screen"], 3);
  EXPECT_EQ(r.states[0]["info_page"], 3);
}

TEST(Menus, GradeSixReachesTheNextGame) {
  temp_dir dir;
  // Three Downs in the grade list go from the starting grade 3 to 6; Esc then returns to the main
  // menu, where two Enters start a game.
  game_run r = run_game(dir,
                        "tap Down\ntap Down\ntap Down\ntap Enter\ntap Enter\n"
                        "tap Down\ntap Down\ntap Down\ntap Enter\ntap Esc\nwait 5\n"
                        "tap Enter\ntap Enter\nwait 5\nstate\n");
  ASSERT_EQ(r.states.size(), 1u) << r.err;
  const auto& s = r.states[0];
  EXPECT_EQ(s["screen"], 1);
  EXPECT_EQ(s["grade"], 6);
  EXPECT_EQ(s["target"], 3);
  // At grade 6 Multiples of 3 reach 18; grade 3 stops at 9.
  int largest = 0;
  // If no cell has key 3, largest stays 0 and the first check below fails.
  for (const auto& c : s["board"])
    if (c["key"] == 3) largest = std::max(largest, std::stoi(c["text"].get<std::string>()));
  EXPECT_GT(largest, 9);
  EXPECT_LE(largest, 18);
}

TEST(Menus, EraseHallOfFameResetsAllTablesAndSavesAtQuit) {
  temp_dir dir;
  std::string file;
  // Six tables of ten records, each 29 bytes: a name padded with zeros to 25, then a score of 5 in
  // four bytes, lowest first.
  for (int i = 0; i < 60; ++i) {
    std::string rec = "Old";
    rec.resize(25, '\0');
    // The explicit length keeps the zero bytes; without it the string would end after \x05 and
    // every later record would be out of place.
    rec += std::string("\x05\0\0\0", 4);
    file += rec;
  }
  dir.write("hiscores.dat", file);
  game_run r = run_game(dir,
                        "state\ntap Down\ntap Down\ntap Down\ntap Enter\ntap Down\ntap Enter\n"
                        "wait 5\nstate\n");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 2u);
  // Shows that the written file was loaded, so the names found after the erase are a real change.
  EXPECT_EQ(r.states[0]["hs"][3][0]["name"], "Old");
  EXPECT_EQ(r.states[1]["screen"], 0);
  for (int g = 0; g < 6; ++g) {
    EXPECT_EQ(r.states[1]["hs"][g][0]["name"], "Avery B");
    EXPECT_EQ(r.states[1]["hs"][g][9]["score"], 100);
  }
  EXPECT_EQ(dir.read("hiscores.dat").substr(0, 7), "Avery B");
}

}  // namespace
