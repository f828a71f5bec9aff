// The size of the frame in mode 19: 320 x 200 palette indices, row by row.
// The game draws it, every host shows it, and screenshots keep it.
#pragma once

constexpr int frame_w = 320;
constexpr int frame_h = 200;
constexpr int frame_size = frame_w * frame_h;
