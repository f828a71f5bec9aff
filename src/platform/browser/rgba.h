// Frames turned into the canvas's RGBA pixels through the VGA palette.
#pragma once

#include <array>
#include <cstdint>

using rgba_frame = std::array<uint8_t, 320 * 200 * 4>;

void frame_to_rgba(const uint8_t* frame, rgba_frame* out);
