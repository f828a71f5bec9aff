// The built-in 8 x 14 bitmap font and text output.
#pragma once

#include <cstdint>

// The current glyph: 14 rows, bit 7 leftmost.
extern uint8_t chr_img[14];

void gchar(uint8_t c);
void gchardraw(int16_t x, int16_t y, uint8_t colour);
// Draws already formatted text; "\n" moves down 14, "\r" returns to x.
void gprintf(const char* text, int16_t x, int16_t y, uint8_t colour);
