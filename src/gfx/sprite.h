// The 41 x 30 sprite canvas (column by column, 0 transparent) and the
// player's four images.
#pragma once

#include <cstdint>

constexpr int spr_w = 41;
constexpr int spr_h = 30;

// Pixel (i, j) is spr[i * spr_h + j].
extern uint8_t spr[spr_w * spr_h];

void spr_clr();
void spr_dat();   // image 0: standing, mouth shut
void spr_dat2();  // image 1: stepping
void spr_dat3();  // image 2: stepping, mirrored
void spr_dat4();  // image 3: mouth wide open
void drawsprite(int16_t x, int16_t y);
void drawplayer(int16_t col, int16_t row, int16_t dx, int16_t dy, int16_t image);
