// The six information pages.
#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/furniture.h"
#include "gfx/sprite.h"
#include "input/keyboard.h"
#include "shell/shell.h"

namespace {

// One entry for each info_page value from 0 to 5. draw_page() and the exit test in information()
// both hold this count, so a page added here needs both changed.
const char* const pages[6] = {
    "HOW TO PLAY:\n\rUse the arrow keys to move\n\rand the space bar to eat\n\rthe correct "
    "numbers, which\n\rare shown at the top of the\n\rscreen.",

    "Any time during the game, you\n\rcan pause with the Enter key.\n\rYou can also exit the "
    "game\n\ror any menus by pressing\n\rEscape.",

    "Every time you eat a number,\n\ryou earn points. But beware!\n\rIf you eat the wrong "
    "number\n\ror are eaten by a Skarbit,\n\ryou lose a life. You can,\n\rhowever, stay "
    "protected in\n\ra white Safety Grid, which\n\rwill make Skarbits disappear\n\rif they touch "
    "it.",

    "The Options on the Main Menu\n\rlet you choose different grade\n\rlevels to play the game "
    "at.\n\rYou can also delete high\n\rscores from there.",

    // The dedication.
    "This game is a small tribute\n\rto the number games we played\n\ron the school computers,"
    "\n\rand to every teacher who let\n\rus play one more round.",

    // The credits: labels padded to 16 columns.
    "Here's a list of the people\n\rwho made this game possible:\n\r\n\r"
    "Programming:    Wren T\n\r"
    "Graphics:       Ines M\n\r"
    "Beta-Testing:   Tobiah Q\n\r"
    "                Nell A\n\r"
    "                Percy D\n\r"
    "                Mabel F\n\r"
    "Special Thanks: Rosa L",
};

// The arrow-key caps: Up above Left, Down and Right.
const char arrow_keys[] = {32,        32,        char(137), char(138), 10, 13, char(131), char(132),
                           char(133), char(134), char(135), char(136), 10, 13, 0};

// Switches about every 50 counts: true up to 49, false from 50 to 100, true from 101 to 149, and
// so on; from 350 up it stays false.
bool mouth_shut(int16_t n) {
  return n < 50 || (n > 100 && n < 150) || (n > 200 && n < 250) || (n > 300 && n < 350);
}

void draw_page() {
  // information() leaves info_page at 6 after the last page, until main_menu() sets it to 0; the
  // clamp keeps such a value inside the array.
  gprintf(pages[info_page < 6 ? info_page : 5], 70, 40, 15);
  if (info_page != 0) return;
  gprintf(arrow_keys, 90, 130, 15);
  if (mouth_shut(info_anim))
    spr_dat();
  else
    spr_dat4();
  // Reached on the first page only. At 401 the count goes back to 0, and the next pass makes it 1.
  if (info_anim > 400) info_anim = 0;
  drawsprite(170, 130);
}

}  // namespace

// Enter or Space moves on a page. Escape leaves with crt at -1 and the last page with 1; both lead
// to the main menu.
void information() {
  while (crt == 0) {
    ++info_anim;
    delay_keys();
    draw_menu("Information", 109, 1, 32, 104);
    draw_page();
    gprintf("Press Space to continue...", 110, 180, 15);
    redraw();
    if (kbinpt == sc_esc) {
      crt = -1;
    } else if (kbinpt == sc_enter || kbinpt == sc_space) {
      plat_delay(35);
      // kbinpt is read directly here, not through menu_key(), so it has to be cleared by hand; an
      // Enter or Space left in it would turn the next page too.
      kbinpt = 0;
      wait_key();
      kbinpt = 0;
      if (++info_page == 6) crt = 1;
    }
  }
  crt = 0;
  screen = screen_menu;
  delay_keys();
}
