/*
 * Expands palette indices to RGB bytes and has the stb library encode them as a PNG, into a file
 * or a byte vector.
 */
#include "platform/png_shot.h"

#include <vector>

#include "platform/palette.h"

// The library's own code is compiled here; its warnings are not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace {

std::vector<uint8_t> rgb_pixels(const uint8_t* frame) {
  std::vector<uint8_t> out(320 * 200 * 3);
  for (int i = 0; i < 320 * 200; ++i) {
    const rgb& c = vga_palette[frame[i]];
    // Three bytes a pixel, rows without padding: pixel 322 (row 1, column 2) fills bytes 966 to
    // 968.
    out[i * 3] = c.r;
    out[i * 3 + 1] = c.g;
    out[i * 3 + 2] = c.b;
  }
  return out;
}

void append(void* context, void* data, int size) {
  auto* png = static_cast<std::vector<uint8_t>*>(context);
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  png->insert(png->end(), bytes, bytes + size);
}

}  // namespace

bool write_frame_png(const std::string& path, const uint8_t* frame) {
  // The temporary pixel vector lives until the full expression ends, so its data outlasts the
  // call.
  return stbi_write_png(path.c_str(), 320, 200, 3, rgb_pixels(frame).data(), 320 * 3) != 0;
}

// An empty result means that encoding failed.
std::vector<uint8_t> frame_png(const uint8_t* frame) {
  std::vector<uint8_t> png;
  if (stbi_write_png_to_func(append, &png, 320, 200, 3, rgb_pixels(frame).data(), 320 * 3) == 0)
    png.clear();
  return png;
}
