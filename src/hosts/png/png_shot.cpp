/*
 * Expands a frame of palette indices to three bytes a pixel and has stb_image_write encode it,
 * either into a file or, through append, into a vector.
 */
#include "hosts/png/png_shot.h"

#include <vector>

#include "platform/pc/palette.h"

// The library's own code is compiled here; its warnings are not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "platform/pc/video.h"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace {

std::vector<uint8_t> rgb_pixels(const uint8_t* frame) {
  std::vector<uint8_t> out(frame_size * 3);
  frame_to_channels(frame, false, out.data());
  return out;
}

// The encoder may hand over its output in pieces, so each is added at the end.
void append(void* context, void* data, int size) {
  auto* png = static_cast<std::vector<uint8_t>*>(context);
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  png->insert(png->end(), bytes, bytes + size);
}

}  // namespace

bool write_frame_png(const std::string& path, const uint8_t* frame) {
  return stbi_write_png(path.c_str(), frame_w, frame_h, 3, rgb_pixels(frame).data(), frame_w * 3) !=
         0;
}

std::vector<uint8_t> frame_png(const uint8_t* frame) {
  std::vector<uint8_t> png;
  // The temporary pixel vector lives until the whole call has returned, so its data pointer stays
  // valid throughout.
  if (stbi_write_png_to_func(append, &png, frame_w, frame_h, 3, rgb_pixels(frame).data(),
                             frame_w * 3) == 0)
    png.clear();
  return png;
}
