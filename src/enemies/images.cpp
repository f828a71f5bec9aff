// Loading the enemy pictures into the sprite canvas, and the loaders by number.
#include "enemies/images.h"

#include <array>
#include <cstring>

#include "enemies/images_table.h"
#include "gfx/sprite.h"

namespace {

// The first entry with the letter wins; a letter missing from the legend gives colour 0.
uint8_t colour_of(const picture& p, char letter) {
  for (const ink& i : p.legend) {
    if (i.letter == letter) return i.colour;
  }
  return 0;
}

}  // namespace

void load_picture(const picture& p) {
  spr_clr();
  for (int r = 0; r < static_cast<int>(p.rows.size()); ++r) {
    const int row = p.first_row + r;
    if (row < 0 || row >= spr_h) continue;
    const char* s = p.rows[r];
    const int len = static_cast<int>(std::strlen(s));
    for (int c = 0; c < len; ++c) {
      const int col = p.first_col + c;
      // Dots keep what spr_clr left, and pixels beyond the canvas are dropped, since a row past
      // spr_h would land in the next column.
      if (s[c] == '.' || col < 0 || col >= spr_w) continue;
      // The canvas is stored column by column: in skarbit_1 the first R, at c = 7 and r = 0, goes
      // to 14 * spr_h + 4.
      spr[col * spr_h + row] = colour_of(p, s[c]);
    }
  }
}

image_loader skarbit_image(int n) {
  static constexpr image_loader loaders[] = {
      skarbit_1, skarbit_2,  skarbit_3,  skarbit_4,  skarbit_5,  skarbit_6,  skarbit_7,  skarbit_8,
      skarbit_9, skarbit_10, skarbit_11, skarbit_12, skarbit_13, skarbit_14, skarbit_15,
  };
  if (n < 1 || n > 15) return nullptr;
  return loaders[n - 1];
}

void load_skarbit(int n) {
  using canvas = std::array<uint8_t, sizeof spr>;
  // The loaders draw on spr itself, so the first call overwrites the canvas even when n is out of
  // range; later such calls leave it alone.
  static const std::array<canvas, 15> kept = [] {
    std::array<canvas, 15> t{};
    for (int k = 1; k <= 15; ++k) {
      skarbit_image(k)();
      std::memcpy(t[k - 1].data(), spr, sizeof spr);
    }
    return t;
  }();
  if (n >= 1 && n <= 15) std::memcpy(spr, kept[n - 1].data(), sizeof spr);
}
