// Frames turned into the canvas's RGBA pixels through the VGA palette.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/video.h"

using rgba_frame = std::array<uint8_t, frame_size * 4>;

void frame_to_rgba(const uint8_t* frame, rgba_frame* out);
