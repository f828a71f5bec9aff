// The game screen: set-up, steps, eating and judging, levels, the keys the
// game takes, game over, and an enemy catching the player.
// POSIX only: temporary folders (mkdtemp) and the POSIX score file.
#include "game/game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "enemies/safety.h"
#include "enemies/skarbit.h"
#include "frame_fixture.h"
#include "game/player.h"
#include "game/state.h"
#include "gfx/frame.h"
#include "gfx/sprite.h"
#include "halloffame/scores.h"
#include "input/keyboard.h"
#include "platform/pc/rng.h"
#include "platform/pc/scancodes.h"
#include "platform/platform.h"
#include "puzzle/board.h"
#include "shell/screens.h"
#include "shell/shell.h"
#include "stores/posix/score_file.h"
#include "support/null_host.h"
#include "temp_dir.h"

namespace {

// The frame that drawplayer alone gives.
std::vector<uint8_t> player_picture(int16_t col, int16_t row, int16_t dx, int16_t dy, int16_t img) {
  // Saves the frame, draws on a cleared one and puts the old content back. StepsTakeElevenFrames
  // relies on that: it compares a copy of the live frame with this picture in one EXPECT_EQ, whose
  // arguments may be evaluated in either order.
  std::vector<uint8_t> saved(frame, frame + frame_size);
  std::memset(frame, 0, frame_size);
  drawplayer(col, row, dx, dy, img);
  std::vector<uint8_t> pic(frame, frame + frame_size);
  std::memcpy(frame, saved.data(), frame_size);
  return pic;
}

// Each call also advances the player by one frame, so a test that counts calls counts animation
// frames. Clearing first leaves only what player_frame itself drew.
std::vector<uint8_t> player_frame_picture() {
  std::memset(frame, 0, frame_size);
  player_frame();
  return std::vector<uint8_t>(frame, frame + frame_size);
}

class Game : public ::testing::Test {
 protected:
  null_host_scope s;
  temp_dir dir;                    // a new entry is saved at once: here
  std::map<int, uint8_t> keys_at;  // present number -> scan code delivered after it

  void SetUp() override {
    s.use_scores(dir.file("hiscores.dat"));
    buffer = frame;
    install_keys();
    rng_seed(1);
    reset_scores();
    box1 = box2 = box_rec{};
    grade = 3;
    game_type = 1;
    screen = screen_game;
    game_setup();
    s.h.after_present = [this](null_host& h) {
      auto k = keys_at.find(h.presents);
      if (k != keys_at.end()) plat_deliver_key(k->second);
    };
  }
  void TearDown() override { remove_keys(); }

  // Judging goes by the key, not the text: with target 3 a cell that reads "7" still counts as
  // right when its key is 3. Tests therefore mark right entries with target, wrong ones with
  // target - 1 and empty cells with 0.
  void fill_board(int8_t key) {
    for (auto& column : board)
      for (cell& c : column) c = cell{key, "7"};
  }
};

TEST_F(Game, SetUpStartsFresh) {
  const struct {
    uint8_t type;
    int16_t first;
    const char* title;
  } games[] = {{1, 3, "Multiples of 3"},
               {2, 6, "Factors of 6"},
               {3, 5, "Prime Numbers"},
               {4, 1, "Equals 1"},
               {5, 1, "Not Equal to 1"}};
  for (const auto& g : games) {
    SCOPED_TRACE(g.type);
    skarbit2.kind = 3;
    skarbit3.spawn_timer = 100;
    // Each value differs from what a new game must show, so a field that game_setup forgot to
    // reset would fail below.
    lives = 0, score = 999, level = 9, x = 4, player_pose = 3, parked = 1;
    game_type = g.type;
    game_setup();
    EXPECT_EQ(target, g.first);
    EXPECT_STREQ(rule_title, g.title);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(player_pose, 0);
    EXPECT_EQ(parked, 0);
    EXPECT_EQ(skarbit2.kind, 0);
    EXPECT_EQ(skarbit3.spawn_timer, 0);
    EXPECT_EQ(board[1][1].key, 0);
  }
}

// x and y hold the new cell from the start, so the first offset points back towards the old one: a
// step right from column 2 sets x to 3 and draws at dx -45. moving is one less than the frames
// counted until at_rest.
TEST_F(Game, StepsTakeElevenFramesAcrossAndTenUpOrDown) {
  const struct {
    int16_t key;
    int16_t nx, ny;
    int moving;
    int16_t first_dx, first_dy;
    int16_t pose;
  } steps[] = {{sc_right, 3, 2, 10, -45, 0, 1},
               {sc_left, 1, 2, 10, 45, 0, 2},
               {sc_down, 2, 3, 9, 0, -33, 1},
               {sc_up, 2, 1, 9, 0, 33, 1}};
  for (const auto& st : steps) {
    SCOPED_TRACE(st.key);
    x = 2, y = 2, player_pose = 0;
    start_step(st.key);
    EXPECT_EQ(x, st.nx);  // the cell changes at once
    EXPECT_EQ(y, st.ny);
    EXPECT_EQ(player_frame_picture(),
              player_picture(st.nx, st.ny, st.first_dx, st.first_dy, st.pose));
    // Starts at 1 because the first frame was already drawn for the comparison above. The limit of
    // 20 stops a step that never comes to rest.
    int frames = 1;
    while (!at_rest()) {
      player_frame_picture();
      ++frames;
      ASSERT_LT(frames, 20);
    }
    EXPECT_EQ(frames, st.moving + 1);
    // The frame that ends the step shows the standing image on the new cell.
    player_frame_picture();
    EXPECT_EQ(std::vector<uint8_t>(frame, frame + frame_size),
              player_picture(st.nx, st.ny, 0, 0, 0));
  }
}

// Columns run from 0 to 5 and rows from 0 to 4. A refused step must leave the pose alone too, or
// the player would show a walking image while standing still.
TEST_F(Game, NoStepOverTheEdge) {
  const struct {
    int16_t key, x, y;
  } edges[] = {{sc_right, 5, 2}, {sc_left, 0, 2}, {sc_down, 2, 4}, {sc_up, 2, 0}};
  for (const auto& e : edges) {
    SCOPED_TRACE(e.key);
    x = e.x, y = e.y, player_pose = 0;
    start_step(e.key);
    EXPECT_EQ(x, e.x);
    EXPECT_EQ(y, e.y);
    EXPECT_TRUE(at_rest());
    EXPECT_EQ(player_pose, 0);
  }
}

TEST_F(Game, EatingOpensTheMouthThenJudges) {
  fill_board(target);
  board[0][0].key = 0;  // another right entry stays, so no new level
  board[0][1].key = target;
  x = 3, y = 2;
  player_pose = 3;
  const auto shut = player_picture(3, 2, 0, 0, 0);
  const auto open = player_picture(3, 2, 0, 0, 3);
  // Pose 3 runs for 19 frames. The mouth is open for the last two of each six, 5-6, 11-12 and
  // 17-18, and the entry stays on the board until frame 19 judges it, with the mouth shut again.
  for (int n = 1; n <= 19; ++n) {
    SCOPED_TRACE(n);
    bool mouth = n == 5 || n == 6 || n == 11 || n == 12 || n == 17 || n == 18;
    EXPECT_EQ(player_frame_picture(), mouth ? open : shut);
    EXPECT_EQ(board[3][2].key, n < 19 ? target : 0);  // gone in the 19th frame
  }
  EXPECT_EQ(score, 50);
  EXPECT_EQ(player_pose, 0);
  EXPECT_EQ(lives, 3);
  EXPECT_EQ(level, 1);
}

TEST_F(Game, WrongEntryCostsALife) {
  fill_board(target);
  board[4][4] = cell{static_cast<int8_t>(target - 1), "8"};
  // With eat_count at 18 the next player_frame is the judging one, which skips the 18 chewing
  // frames. The rest of the board is right, so the level goes on, and player_frame returns true
  // because lives remain.
  x = 4, y = 4, player_pose = 3, eat_count = 18;
  EXPECT_TRUE(player_frame());
  EXPECT_EQ(lives, 2);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(wrong_eat, 1);
  EXPECT_EQ(board[4][4].key, 0);
}

// Only cell (2,3) carries the target, so eating it leaves no right entry and the level ends.
// Target 3 becomes 4 and the board is refilled around the player, whose own cell stays empty: 6 x
// 5 = 30 cells, 29 of them filled.
TEST_F(Game, LastRightEntryStartsTheNextLevelOnTheSameCell) {
  fill_board(static_cast<int8_t>(target - 1));
  board[2][3].key = static_cast<int8_t>(target);
  x = 2, y = 3, player_pose = 3, eat_count = 18;
  EXPECT_TRUE(player_frame());
  EXPECT_EQ(score, 50);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(target, 4);
  EXPECT_STREQ(rule_title, "Multiples of 4");
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(board[2][3].key, 0);
  int filled = 0;
  for (auto& column : board)
    for (cell& c : column) filled += c.key != 0;
  EXPECT_EQ(filled, 29);
}

TEST_F(Game, LastLifeEndsTheGame) {
  fill_board(static_cast<int8_t>(target - 1));
  // A wrong entry on the last life. The score of 150 is high enough for the table, so the end of
  // the game also asks for a name, which the queued characters supply.
  lives = 1, score = 150, x = 0, y = 0, player_pose = 3, eat_count = 18;
  s.h.keys = {sc_space};  // closes "Game Over"
  s.h.chars = {'Z', '\r'};
  // Replaces the hook from SetUp. Escape is sent after a frame only while a key sink is installed,
  // since there is nothing to receive it otherwise.
  s.h.after_present = [](null_host&) {  // Escape on the table screen
    if (plat_get_key_sink() != nullptr) plat_deliver_key(sc_esc);
  };
  EXPECT_FALSE(player_frame());
  EXPECT_EQ(lives, 0);
  EXPECT_EQ(screen, screen_menu);
  EXPECT_STREQ(hs_names[1][10], "Z");  // 150 goes under 200, above the old 100
  EXPECT_EQ(hs_scores[1][10], 150);
  EXPECT_STREQ(hs_names[1][9], "Quinn V");
}

// quit_choice is 0 for Yes and 1 for No. The cases that press Left first show that the later key
// decides: Escape gives No even with Yes selected, while a release code leaves Yes selected.
TEST_F(Game, QuitQuestion) {
  const struct {
    std::vector<uint8_t> keys;
    uint8_t choice;
    uint8_t screen_after;
  } cases[] = {
      {{sc_enter}, 1, screen_game},                                  // starts on No
      {{sc_left, sc_enter}, 0, screen_menu},                         // Left = Yes
      {{sc_left, sc_esc}, 1, screen_game},                           // Esc means No
      {{sc_left, sc_right, sc_enter}, 1, screen_game},               // Right = No
      {{sc_left, sc_space + sc_release, sc_enter}, 0, screen_menu},  // other codes change nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.size());
    game_setup();
    screen = screen_game;
    keys_at.clear();
    // The present count runs on from case to case, so keys are scheduled relative to it. From a
    // count of 0, two keys arrive after presents 4 and 6 and the closing Escape after 10. The gaps
    // let each key be handled before the next one arrives.
    int at = s.h.presents + 2;
    for (uint8_t k : c.keys) keys_at[at += 2] = k;
    keys_at[at + 4] = sc_esc;  // Escape for the Hall of Fame table after Yes
    kbinpt = sc_esc;
    game_screen();
    EXPECT_EQ(quit_choice, c.choice);
    EXPECT_EQ(screen, c.screen_after);
    EXPECT_EQ(kbinpt, 0);
  }
}

TEST_F(Game, EnterPausesUntilAnyKeyEvent) {
  // This is the only queued key, so an empty queue afterwards proves that the pause waited for it
  // and accepted a release.
  s.h.keys = {sc_enter + sc_release};  // the release of Enter ends the pause
  kbinpt = sc_enter;
  game_screen();
  EXPECT_TRUE(s.h.keys.empty());
  EXPECT_EQ(frame[85 * 320 + 10], 1);  // the box's outline was shown
  EXPECT_EQ(kbinpt, 0);
  EXPECT_EQ(screen, screen_game);
}

TEST_F(Game, SpaceOnAnEmptyCellDoesNothing) {
  board[x][y].key = 0;
  kbinpt = sc_space;
  game_screen();
  EXPECT_EQ(player_pose, 0);
  EXPECT_EQ(kbinpt, sc_space);  // the game leaves its keys in place
}

// The enemy starts on the player's own cell, so the catch needs no movement. The player loses one
// life, stays parked for 50 presents and then returns to cell (3,2).
TEST_F(Game, CaughtPlayerIsParkedAndComesBack) {
  skarbit1 = skarbit_rec{};
  skarbit1.kind = 1, skarbit1.col = 3, skarbit1.row = 2, skarbit1.dir = 1;
  skarbit1.step_timer = -100;  // it stays where it is until it has eaten
  x = 3, y = 2, player_pose = 0;
  s.h.keys = {sc_space};  // closes "You were eaten by a Skarbit!"
  std::vector<int> parked_frames;
  s.h.after_present = [&](null_host& h) {
    // Counts presents rather than time. The release at present 70 comes after the 50 parked ones,
    // so the player is already back when game_screen ends.
    if (parked) parked_frames.push_back(h.presents);
    // A release: ends game_screen at rest.
    if (h.presents == 70) plat_deliver_key(sc_up + sc_release);
  };
  game_screen();
  EXPECT_EQ(lives, 2);
  ASSERT_FALSE(parked_frames.empty());
  EXPECT_EQ(parked_frames.size(), 50u);
  EXPECT_EQ(parked, 0);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(saved_x, -2);
}

}  // namespace
