/*
 * Saves a frame under the first free number. The search position is kept between calls, so names
 * already found taken are not looked up again.
 */
#include "hosts/desktop/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "hosts/png/png_shot.h"

namespace {
constexpr int last_number = 9999;
int next_number = 1;  // names below it were taken already
}  // namespace

void save_screenshot(const uint8_t* frame) {
  char name[32];
  for (; next_number <= last_number; ++next_number) {
    std::snprintf(name, sizeof name, "gulpniks-%04d.png", next_number);
    std::error_code ec;
    // A name that cannot be checked counts as taken, rather than risk overwriting a file.
    if (std::filesystem::exists(name, ec) || ec) continue;
    if (write_frame_png(name, frame)) {
      ++next_number;
      std::fprintf(stderr, "gulpniks: screenshot %s\n", name);
    } else {
      // Not taken: the same name is tried again next time.
      std::fprintf(stderr, "gulpniks: cannot write the screenshot %s\n", name);
    }
    return;
  }
  std::fprintf(stderr,
               "gulpniks: no screenshot saved: gulpniks-0001.png to gulpniks-%04d.png exist\n",
               last_number);
}
