// Qualifying a score, name entry and the Hall of Fame table screen.
#include "halloffame/halloffame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "frame_fixture.h"
#include "gfx/frame.h"
#include "halloffame/scores.h"
#include "input/keyboard.h"
#include "platform/pc/scancodes.h"
#include "platform/platform.h"
#include "stores/posix/score_file.h"
#include "support/null_host.h"
#include "temp_dir.h"

namespace {

class HallOfFame : public ::testing::Test {
 protected:
  null_host_scope s;
  temp_dir dir;  // a new entry is saved at once: here, not where the tests run
  void SetUp() override {
    s.use_scores(dir.file("hiscores.dat"));
    buffer = frame;
    reset_scores();
    install_keys();
    // Escape arrives with every frame shown while the game's keys are on,
    // so the table screen after the entry ends at once.
    s.h.after_present = [](null_host&) {
      if (plat_get_key_sink() != nullptr) plat_deliver_key(sc_esc);
    };
  }
  void TearDown() override { remove_keys(); }
  void type(const std::string& text) {
    for (char c : text) s.h.chars.push_back(static_cast<unsigned char>(c));
  }
};

TEST_F(HallOfFame, ScoreTakesTheFirstRankNotAboveIt) {
  struct {
    int32_t score;
    int rank;
  } cases[] = {{1000, 1}, {1001, 1}, {550, 6}, {600, 5}, {100, 10}, {99, 0}, {-5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    s.h.chars.clear();
    std::filesystem::remove(dir.file("hiscores.dat"));  // saved by the case before
    load_scores();
    type("Neo\r");
    add_score(c.score, 3);
    for (int r = 1; r <= 10; ++r) {
      int old_rank = (c.rank == 0 || r < c.rank) ? r : r - 1;  // entries below move down
      if (r == c.rank) {
        EXPECT_STREQ(hs_names[3][r], "Neo");
        EXPECT_EQ(hs_scores[3][r], c.score);
      } else {
        EXPECT_EQ(hs_scores[3][r], 1100 - 100 * old_rank) << "rank " << r;
      }
    }
    EXPECT_STREQ(hs_names[2][1], "Avery B");  // other games untouched
    EXPECT_EQ(kbinpt, 0);
    EXPECT_EQ(plat_get_key_sink(), newint9);  // the game's keys are back
  }
}

TEST_F(HallOfFame, NameEntryKeys) {
  struct {
    const char* what;
    std::string typed;
    const char* name;
  } cases[] = {
      {"Enter at once", "\r", "Gulpnik"},
      {"Escape at once", "\x1b", "Gulpnik"},
      {"Escape keeps the name", "Bo\x1b", "Bo"},
      {"thirteen at most", "abcdefghijklmnopq\r", "abcdefghijklm"},
      {"Backspace on an empty name", "\b\bab\r", "ab"},
      {"Backspace removes the last", "ab\bc\r", "ac"},
      {"extended key adds nothing",
       std::string("a\0\x48"
                   "b\r",
                   5),
       "ab"},
      {"no braces, bar or tilde", "{|}~ x1!\r", " x1!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_scores();
    type(c.typed);
    add_score(5000, 1);
    EXPECT_STREQ(hs_names[1][1], c.name);
    EXPECT_TRUE(s.h.chars.empty());
  }
}

TEST_F(HallOfFame, BackspaceClearsTheFieldForTheNextCharacter) {
  auto field_after = [&](const std::string& typed) {
    reset_scores();
    std::memset(frame, 0, sizeof frame);
    type(typed);
    s.h.after_present = nullptr;  // look at the name box, not the table
    remove_keys();
    this_better_work(1, 1, 5000);
    std::string field;
    for (int yy = 109; yy <= 125; ++yy)
      field.append(reinterpret_cast<const char*>(frame + yy * 320 + 94), 129);
    return field;
  };
  EXPECT_EQ(field_after("a\bb\r"), field_after("b\r"));
  EXPECT_NE(field_after("a\r"), field_after("b\r"));
}

TEST_F(HallOfFame, ClosingDuringEntryKeepsTheNameTyped) {
  type("Par");  // then the host runs dry and asks the program to close
  EXPECT_THROW(add_score(2000, 4), plat_quit);
  EXPECT_STREQ(hs_names[4][1], "Par");
  EXPECT_EQ(hs_scores[4][1], 2000);
  EXPECT_STREQ(hs_names[4][2], "Avery B");
}

// A save made on the way out from inside the entry (the display is lost)
// gets the name typed so far, and the entry is stored only once.
TEST_F(HallOfFame, ASaveOnTheWayOutKeepsTheNameBeingTyped) {
  type("abc");
  std::string saved;
  s.h.after_present = [&saved](null_host& h) {
    if (plat_get_key_sink() == nullptr && h.chars.empty() && saved.empty()) {
      keep_name_being_typed();
      saved = hs_names[4][1];
    }
  };
  EXPECT_THROW(add_score(2000, 4), plat_quit);
  EXPECT_EQ(saved, "abc");
  EXPECT_STREQ(hs_names[4][1], "abc");
  EXPECT_STREQ(hs_names[4][2], "Avery B");
  keep_name_being_typed();  // no entry under way: nothing changes
  EXPECT_STREQ(hs_names[4][2], "Avery B");
}

TEST_F(HallOfFame, TableScreenLayout) {
  hs_scores[5][2] = -42;
  hall_of_fame(5);
  auto at = [](int px, int py) { return frame[py * 320 + px]; };
  EXPECT_EQ(at(0, 0), 223);
  EXPECT_EQ(at(3, 100), 223);    // between the edge and the names panel
  EXPECT_EQ(at(124, 100), 223);  // between the panels
  EXPECT_EQ(at(6, 34), 9);       // top edges
  EXPECT_EQ(at(318, 34), 9);
  EXPECT_EQ(at(60, 48), 9);  // under rank 1
  EXPECT_EQ(at(60, 47), 104);
  EXPECT_EQ(at(200, 160), 9);   // under rank 9
  EXPECT_EQ(at(60, 174), 223);  // the last row's line turned back into background
  EXPECT_EQ(at(100, 100), 1);   // inside the names panel, right of every name
  int white = 0, grey = 0;
  for (int i = 0; i < frame_size; ++i) white += frame[i] == 15, grey += frame[i] == 8;
  EXPECT_GT(white, 300);
  EXPECT_GT(grey, 50);  // "Press Escape to exit"
  EXPECT_EQ(s.h.presents, 1);
}

// The page keeps its typing field to the names the game takes: its copy of
// the rule, between the markers of web/js/name.js, is the game's.
TEST(NameRule, ThePagesCopyIsTheGames) {
  std::ifstream in(std::string(GULP_SOURCE_DIR) + "/web/js/name.js");
  std::stringstream text;
  text << in.rdbuf();
  std::string js = text.str();
  size_t begin = js.find("name-rule begin");
  size_t end = js.find("name-rule end");
  ASSERT_TRUE(begin != std::string::npos && end != std::string::npos && begin < end)
      << "no name rule between the markers in web/js/name.js";
  std::string rule = js.substr(begin, end - begin);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(rule, m, std::regex(R"(nameMax = (\d+);)")));
  EXPECT_EQ(std::stoi(m[1]), name_max);
  ASSERT_TRUE(std::regex_search(rule, m, std::regex(R"(nameCharFirst = '(.)';)")));
  EXPECT_EQ(m[1].str()[0], name_char_first);
  ASSERT_TRUE(std::regex_search(rule, m, std::regex(R"(nameCharLast = '(.)';)")));
  EXPECT_EQ(m[1].str()[0], name_char_last);
}

}  // namespace
