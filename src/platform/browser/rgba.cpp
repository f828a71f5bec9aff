#include "platform/browser/rgba.h"

#include <array>
#include <cstring>

#include "platform/palette.h"

namespace {

// Each palette entry as the four bytes of its canvas pixel, one 32-bit word,
// so that a pixel costs one load and one store.
std::array<uint32_t, 256> rgba_words() {
  std::array<uint32_t, 256> words{};
  for (size_t i = 0; i < words.size(); ++i) {
    const rgb& c = vga_palette[i];
    const uint8_t bytes[4] = {c.r, c.g, c.b, 255};
    std::memcpy(&words[i], bytes, sizeof bytes);
  }
  return words;
}

}  // namespace

void frame_to_rgba(const uint8_t* frame, rgba_frame* out) {
  static const std::array<uint32_t, 256> words = rgba_words();
  uint8_t* p = out->data();
  for (int i = 0; i < frame_size; ++i, p += 4) std::memcpy(p, &words[frame[i]], 4);
}
