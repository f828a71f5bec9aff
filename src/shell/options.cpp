// The options menu and "Set Grade Level".
#include "game/state.h"
#include "gfx/font.h"
#include "gfx/frame.h"
#include "halloffame/scores.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "shell/menu_frame.h"
#include "shell/shell.h"

namespace {

// The items are empty because options() draws its three lines itself, 16 apart to match the pitch.
const menu_def options_def = {"Options", 109, blue_set[0], blue_set[1], blue_set[2], "", 16, 3};

const menu_def grade_def = {"Set Grade Level",
                            109,
                            blue_set[0],
                            blue_set[1],
                            blue_set[2],
                            "Grade 3\n\rGrade 4\n\rGrade 5\n\rGrade 6\n\rGrade 7\n\rGrade 8",
                            14,
                            6};

}  // namespace

// Runs the menu until crt leaves 0: -1 for Esc, which skips the switch, or 1 for a choice, which
// menu_cursor then selects.
void options() {
  delay_keys();
  while (crt == 0) {
    menu_draw(options_def);
    gprintf("Grade Level", 70, 50, 15);
    gprintf("Erase Hall of Fame", 70, 66, 15);
    gprintf("Back to Main Menu", 70, 82, 15);
    int k = menu_key(options_def);
    if (k == sc_esc) {
      crt = -1;
      menu_cursor = 0;
      screen = screen_menu;
    } else if (k == sc_enter || k == sc_space) {
      crt = 1;
    }
    redraw();
  }
  if (crt == 1) {
    // Cleared before the switch, since set_grade loops only while crt is 0.
    crt = 0;
    switch (menu_cursor) {
      case 0:
        set_grade();
        delay_keys();
        // The grade menu can leave the cursor as high as 5, past this menu's three items.
        menu_cursor = 0;
        break;
      case 1:
        erase_scores();
        save_scores();  // stored at once, as a new name is
        screen = screen_menu;
        delay_keys();
        menu_cursor = 0;
        break;
      default:
        screen = screen_menu;
        delay_keys();
        menu_cursor = 0;
        break;
    }
  }
  crt = 0;
  delay_keys();
}

void set_grade() {
  while (crt == 0) {
    menu_draw(grade_def);
    // Marks the grade in force: grade 5 puts the sign at y = 50 + 14 * 2 = 78, beside the third
    // item.
    gprintf("<", 134, static_cast<int16_t>(50 + 14 * (grade - 3)), 15);
    int k = menu_key(grade_def);
    if (k == sc_esc) {
      crt = -1;
    } else if (k == sc_enter || k == sc_space) {
      // Cursor 0 to 5 stands for grades 3 to 8; Esc leaves the grade as it was.
      grade = static_cast<int8_t>(menu_cursor + 3);
      plat_grade_chosen(grade);
      crt = 1;
    }
    redraw();
  }
  crt = 0;
}
