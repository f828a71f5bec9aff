// Writes a 320 x 200 frame of palette indices as an RGB PNG.
#pragma once

#include <cstdint>
#include <string>

bool write_frame_png(const std::string& path, const uint8_t* frame);
