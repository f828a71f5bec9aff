// The PC's video mode 19: a frame of 320 x 200 palette indices, row by row,
// shown 70 times a second. The game draws it, every host shows it at that
// rate, and screenshots keep it.
#pragma once

constexpr int frame_w = 320;
constexpr int frame_h = 200;
constexpr int frame_size = frame_w * frame_h;

// Frames a second: the rate the game is paced to and its timers count in.
constexpr int frame_rate = 70;
