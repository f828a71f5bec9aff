#include "platform/png_shot.h"

#include <vector>

#include "platform/palette.h"

// The library's own code is compiled here; its warnings are not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#pragma GCC diagnostic pop

bool write_frame_png(const std::string& path, const uint8_t* frame) {
  std::vector<uint8_t> rgb_pixels(320 * 200 * 3);
  for (int i = 0; i < 320 * 200; ++i) {
    const rgb& c = vga_palette[frame[i]];
    rgb_pixels[i * 3] = c.r;
    rgb_pixels[i * 3 + 1] = c.g;
    rgb_pixels[i * 3 + 2] = c.b;
  }
  return stbi_write_png(path.c_str(), 320, 200, 3, rgb_pixels.data(), 320 * 3) != 0;
}
