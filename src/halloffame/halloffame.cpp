// Qualifying a final score, name entry and the Hall of Fame table screen.
#include "halloffame/halloffame.h"

#include <cstdio>
#include <cstring>

#include "game/game_kinds.h"
#include "gfx/font.h"
#include "gfx/frame.h"
#include "halloffame/journal.h"
#include "halloffame/scores.h"
#include "input/keyboard.h"

namespace {

void store_entry(uint8_t game_type, uint8_t rank, int32_t score, const char* name, int n) {
  char* slot = hs_names[game_type][rank];
  std::memset(slot, 0, name_size);
  if (n == 0)
    std::strncpy(slot, "Gulpnik", name_size - 1);
  else
    std::memcpy(slot, name, n);
  hs_scores[game_type][rank] = score;
  journal_entry(game_type, slot, score);
}

// The name entry under way: what keep_name_being_typed stores.
struct entry_under_way {
  bool active = false;
  uint8_t game_type = 0;
  uint8_t rank = 0;
  int32_t score = 0;
  char name[name_max + 1] = {};
  int n = 0;
};
entry_under_way typing;

// Ends the entry: its name goes into the table (once).
void finish_entry() {
  if (!typing.active) return;
  typing.active = false;
  store_entry(typing.game_type, typing.rank, typing.score, typing.name, typing.n);
}

// Name entry reads characters: the key handler steps aside while the object
// lives, and comes back after the entry has ended (its name stored), however
// it ends, the program closing included.
class name_entry_keys {
 public:
  name_entry_keys() { remove_keys(); }
  ~name_entry_keys() {
    finish_entry();
    install_keys();
  }
  name_entry_keys(const name_entry_keys&) = delete;
  name_entry_keys& operator=(const name_entry_keys&) = delete;
};

// Draws text with a shadow one pixel to the right and below.
void shadowed(const char* text, int16_t x, int16_t y, uint8_t shadow) {
  gprintf(text, x + 1, y + 1, shadow);
  gprintf(text, x, y, 15);
}

}  // namespace

void add_score(int32_t score, uint8_t game_type) {
  if (!is_game(game_type)) return;
  int rank = score_rank(game_type, score);
  if (rank != 0) {
    open_rank(game_type, rank);
    this_better_work(game_type, static_cast<uint8_t>(rank), score);
    // Stored at once, so that the name outlives a run that never quits; a
    // failed save keeps it for the save at quit.
    save_scores();
  }
  delay_keys();
  while (kbinpt != sc_esc) hall_of_fame(game_type);
  delay_keys();
}

void this_better_work(uint8_t game_type, uint8_t rank, int32_t score) {
  if (!is_game(game_type) || rank < 1 || rank > 10) return;
  name_entry_keys keys;

  rect_fill(4, 65, 316, 128, 1);
  rect(4, 65, 316, 128, 9);
  gprintf("Congratulations!", 94, 67, 15);
  gprintf("You made it to the Hall of Fame!", 24, 81, 15);
  gprintf("Enter your name:", 94, 95, 15);
  rect(94, 109, 222, 125, 15);

  typing = entry_under_way{true, game_type, rank, score, {}, 0};
  char* name = typing.name;
  int& n = typing.n;
  plat_delay(300);
  for (;;) {
    redraw();
    int c = plat_getch();
    if (c < 0 || c == 27 || c == 13) break;  // closing the program ends the entry too
    if (c == 8) {
      if (n == 0) n = 1;
      rect_fill(static_cast<int16_t>(102 + 8 * n), 111, 220, 123, 1);
      --n;
    } else if (c == 0) {
      if (plat_getch() < 0) break;  // the extended key's code is dropped
    } else if (c >= name_char_first && c <= name_char_last && n < name_max) {
      name[n++] = static_cast<char>(c);
      gchar(static_cast<uint8_t>(c));
      gchardraw(static_cast<int16_t>(102 + 8 * n), 111, 15);
    }
  }
}

void keep_name_being_typed() { finish_entry(); }

void hall_of_fame(uint8_t game_type) {
  if (!is_game(game_type)) game_type = 1;
  refresh(223);
  rect_fill(6, 34, 120, 174, 1);
  rect_fill(128, 34, 318, 174, 1);
  shadowed("Hall of Fame for", 60, 5, 24);
  shadowed(game_kinds[game_type].name, 196, 5, 24);
  char text[16];
  for (int r = 1; r <= 10; ++r) {
    int16_t ty = static_cast<int16_t>(14 * r + 20);
    line(6, ty + 14, 120, ty + 14, 9);
    line(6, ty + 13, 120, ty + 13, 104);
    line(128, ty + 14, 318, ty + 14, 9);
    line(128, ty + 13, 318, ty + 13, 104);
    shadowed(hs_names[game_type][r], 10, ty, 24);
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(hs_scores[game_type][r]));
    shadowed(text, 130, ty, 24);
  }
  line(6, 34, 120, 34, 9);
  line(128, 34, 318, 34, 9);
  line(6, 174, 120, 174, 223);
  line(128, 174, 318, 174, 223);
  gprintf("Press Escape to exit", 150, 180, 8);
  redraw();
}
