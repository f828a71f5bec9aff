// The 320 x 200 frame buffer, the video mode and the drawing primitives.
// Every primitive writes by linear position y * 320 + x and nothing outside
// the 64000 bytes.
#pragma once

#include <cstdint>

#include "platform/pc/video.h"

extern uint8_t* buffer;

// The video modes: mode_graphics opens the 320 x 200 display, mode_text
// closes it. False when the display cannot open.
constexpr uint8_t mode_graphics = 19;
constexpr uint8_t mode_text = 3;
bool set_mode(uint8_t mode);
void MEMPutpixel(int16_t x, int16_t y, uint8_t colour);
void rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void rect_fill(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void refresh(uint8_t colour);
// Waits for the next 70 Hz slot and shows the frame.
void redraw();
