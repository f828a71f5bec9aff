// The main menu and "Choose Your Game".
#include "game/game.h"
#include "game/game_kinds.h"
#include "game/state.h"
#include "gfx/frame.h"
#include "input/keyboard.h"
#include "shell/menu_frame.h"
#include "shell/shell.h"

namespace {

// Items lie two text lines apart, hence pitch 28 against the 14 of grade_def; the bar for Options,
// item 3, starts at y 134.
const menu_def main_def = {
    "Gulpniks Tribute",
    99,
    red_set[0],
    red_set[1],
    red_set[2],
    "Play the game!\n\n\rHall of Fame\n\n\rInformation\n\n\rOptions\n\n\rQuit",
    28,
    5};

const menu_def choose_def = {"Choose Your Game",     109, red_set[0], red_set[1], red_set[2],
                             game_menu_items.data(), 14,  game_count};

}  // namespace

// Loops on screen rather than crt: picking an item changes screen, and top_loop then runs that
// screen.
void main_menu() {
  info_page = 0;
  while (screen == screen_menu) {
    menu_draw(main_def);
    int k = menu_key(main_def);
    if (k == sc_esc) {
      screen = screen_quit;
    } else if (k == sc_enter || k == sc_space) {
      screen = static_cast<uint8_t>(menu_cursor + 1);
      menu_cursor = 0;
      delay_keys();
    }
    redraw();
    // Escape in choose_game() sets screen back to screen_menu, so this loop carries on with the
    // main menu.
    if (screen == screen_game) choose_game();
    crt = 0;
  }
  kbinpt = 0;
}

void choose_game() {
  while (crt == 0) {
    menu_draw(choose_def);
    int k = menu_key(choose_def);
    if (k == sc_esc) {
      menu_cursor = 0;
      screen = screen_menu;
      crt = 1;
    } else if (k == sc_enter || k == sc_space) {
      game_type = static_cast<uint8_t>(menu_cursor + 1);
      menu_cursor = 0;
      screen = screen_game;
      crt = 1;
      delay_keys();
    }
    redraw();
  }
  crt = 0;
  // Escape has put screen_menu in screen by now, so a game is set up only after a pick.
  if (screen == screen_game) game_setup();
}
