// Drawing a game frame and its parts, and filling a board.
#include <benchmark/benchmark.h>

#include <cstring>

#include "enemies/safety.h"
#include "enemies/skarbit.h"
#include "game/game.h"
#include "game/player.h"
#include "game/state.h"
#include "game/status.h"
#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/furniture.h"
#include "platform/pc/rng.h"
#include "puzzle/board.h"

namespace {

uint8_t frame[frame_size];

// Three enemies (one of them sliding in), both safety grids, the player
// stepping, a full board, the status line and the warning column of an
// announced entry: the most a game frame draws. No two of them meet.
void busiest_game() {
  buffer = frame;
  rng_seed(1);
  game_type = 1, grade = 3, level = 1, lives = 3, score = 12350;
  target = first_target(game_type);
  x = -2, y = -2;  // off the board while it is filled, so that no cell is emptied
  set_rule_title(generate(grade, target, game_type));
  x = 1, y = 3;
  player_pose = 1, move_dx = 1, move_dy = 0, move_xoff = 20, move_yoff = 0;
  eat_count = 0, parked = 0, wrong_eat = 0;
  skarbit1 = {2, 1, 0, 0, 1, 3, 0, 0, 0, 0, 0};
  skarbit2 = {4, 3, 0, 0, 3, 4, 0, 0, 0, 0, 1};
  skarbit3 = {5, 0, 24, 0, 4, 4, 0, 0, 0, 0, 0};
  skarbit3.spawn_timer = 90;  // the warning column stays on
  box1 = {0, 0, 100, 0};
  box2 = {3, 4, 200, 0};
}

// One game frame as the game screen draws it.
void compose() {
  refresh(0);
  safety_box();
  skarbit_ai();
  player_frame();
  draw_status();
  draw_warning();
}

void BM_BusiestGameFrame(benchmark::State& st) {
  busiest_game();
  const skarbit_rec s1 = skarbit1, s2 = skarbit2, s3 = skarbit3;
  const box_rec b1 = box1, b2 = box2;
  const int16_t xoff = move_xoff;
  for (auto _ : st) {
    // Each frame moves the enemies and the player on: start each from the same state.
    skarbit1 = s1, skarbit2 = s2, skarbit3 = s3, box1 = b1, box2 = b2;
    move_xoff = xoff, move_dx = 1;
    compose();
    benchmark::DoNotOptimize(frame);
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_BusiestGameFrame);

void BM_Drawgrid(benchmark::State& st) {
  buffer = frame;
  for (auto _ : st) {
    drawgrid();
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(BM_Drawgrid);

void BM_GprintfLine(benchmark::State& st) {
  buffer = frame;
  // A whole line across the frame: 40 characters.
  const char* text = "Are you sure you want to quit? Yes or No";
  for (auto _ : st) {
    gprintf(text, 0, 94, 15);
    benchmark::DoNotOptimize(frame);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(std::strlen(text)));
}
BENCHMARK(BM_GprintfLine);

// One board for each game, Multiples (1) to Challenge (6), grade 5.
void BM_Generate(benchmark::State& st) {
  game_type = static_cast<uint8_t>(st.range(0));
  grade = 5;
  target = first_target(game_type);
  x = 1, y = 1;
  rng_seed(1);
  for (auto _ : st) benchmark::DoNotOptimize(generate(grade, target, game_type));
}
BENCHMARK(BM_Generate)->DenseRange(1, 6)->ArgName("game");

}  // namespace
