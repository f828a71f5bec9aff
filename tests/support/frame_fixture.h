// The frame the tests draw on, and the fixture of tests that draw: before
// each test the drawing code is pointed at the frame and every pixel is 0.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "gfx/frame.h"

inline uint8_t frame[frame_size];

struct frame_fixture : ::testing::Test {
  void SetUp() override {
    buffer = frame;
    std::memset(frame, 0, sizeof frame);
  }
  static uint8_t at(int x, int y) { return frame[y * frame_w + x]; }
};
