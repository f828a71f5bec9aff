// The Hall of Fame menu: pick a game, see its table until Escape.
#include "game/game_kinds.h"
#include "gfx/frame.h"
#include "halloffame/halloffame.h"
#include "halloffame/scores.h"
#include "input/keyboard.h"
#include "shell/menu_frame.h"
#include "shell/shell.h"

namespace {

const menu_def hof_def = {"Hall of Fame",         99, red_set[0], red_set[1], red_set[2],
                          game_menu_items.data(), 14, game_count};

}  // namespace

// Escape goes straight back to the main menu; a pick shows its table first and then goes there
// too.
void hof_menu() {
  while (crt == 0) {
    menu_draw(hof_def);
    int k = menu_key(hof_def);
    if (k == sc_esc) {
      screen = screen_menu;
      menu_cursor = 0;
      crt = 1;
    } else if (k == sc_enter || k == sc_space) {
      delay_keys();
      refresh_scores();
      while (kbinpt != sc_esc) hall_of_fame(static_cast<uint8_t>(menu_cursor + 1));
      // hall_of_fame() is passed menu_cursor + 1 on every pass, so the cursor is reset only once
      // the table is closed.
      menu_cursor = 0;
      screen = screen_menu;
      crt = 1;
      delay_keys();
    }
    redraw();
  }
  // top_loop also stops on a nonzero crt, so leaving it set would end the program.
  crt = 0;
}
