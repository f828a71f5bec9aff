/*
 * Draws a menu from its definition and turns Up and Down into moves of menu_cursor, the state both
 * functions share; other keys are left to the caller.
 */
#include "shell/menu_frame.h"

#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/frame_text.h"
#include "gfx/furniture.h"
#include "input/keyboard.h"
#include "shell/shell.h"

void menu_draw(const menu_def& m) {
  draw_menu(m.title, m.title_x, m.fill, m.light, m.dark);
  // The bar goes under the items: at pitch 16 and cursor 1 it spans y 66 to 78.
  rect_fill(70, static_cast<int16_t>(50 + m.pitch * menu_cursor), 230,
            static_cast<int16_t>(62 + m.pitch * menu_cursor), 7);
  gprintf(m.items, 70, 50, 15);
  text_highlighted(50 + m.pitch * menu_cursor, 62 + m.pitch * menu_cursor);
}

int menu_key(const menu_def& m) {
  int k = kbinpt;
  kbinpt = 0;
  if (k == sc_up)
    menu_cursor = static_cast<int8_t>(menu_cursor == 0 ? m.count - 1 : menu_cursor - 1);
  if (k == sc_down)
    menu_cursor = static_cast<int8_t>(menu_cursor == m.count - 1 ? 0 : menu_cursor + 1);
  return k;
}
