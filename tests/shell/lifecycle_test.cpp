// Start-up when the frame buffer cannot be had.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/shell.h"
#include "support/null_host.h"

TEST(Lifecycle, NoMemoryForTheFrameEndsWithStatusOneBeforeAnythingChanges) {
  null_host_scope s;
  frame_alloc = [](std::size_t) -> void* { return nullptr; };
  testing::internal::CaptureStdout();
  int status = gulp_main();
  std::string out = testing::internal::GetCapturedStdout();
  frame_alloc = std::malloc;
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "Error allocating memory for the double buffer!\n");
  EXPECT_EQ(plat_get_key_sink(), nullptr);  // the keys were never taken
  EXPECT_FALSE(s.h.display_open);
  EXPECT_EQ(s.h.presents, 0);
}
