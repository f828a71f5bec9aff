// Writes a 320 x 200 frame of palette indices as an RGB PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool write_frame_png(const std::string& path, const uint8_t* frame);

// The same PNG as bytes in memory (empty when it cannot be made).
std::vector<uint8_t> frame_png(const uint8_t* frame);
