// The game grid, the menu frame and the message box.
#pragma once

#include <cstdint>

// Calls of draw_menu since its last reset; picks the menu creature's image.
extern int16_t menu_anim;

void drawgrid();
void draw_menu(const char* title, int8_t x, uint8_t fill, uint8_t light, uint8_t dark);
// Draws the box over the frame, shows it and waits for any key event.
void alert_box(const char* text, int16_t x);
