// The 320 x 200 frame buffer, the video mode and the drawing primitives.
// Every primitive writes by linear position y * 320 + x and nothing outside
// the 64000 bytes.
#pragma once

#include <cstdint>

constexpr int frame_w = 320;
constexpr int frame_h = 200;
constexpr int frame_size = frame_w * frame_h;

extern uint8_t* buffer;

// 19 opens the display, 3 closes it. False when the display cannot open.
bool set_mode(uint8_t mode);
void MEMPutpixel(int16_t x, int16_t y, uint8_t colour);
void rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void rect_fill(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void refresh(uint8_t colour);
// Waits for the next 70 Hz slot and shows the frame.
void redraw();
