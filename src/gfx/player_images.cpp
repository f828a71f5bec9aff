// The player creature's four pictures, one string per canvas row.
// g green body, o white eyes, d dark green shading, k darkest green corners,
// '.' transparent.
#include <array>
#include <cstddef>
#include <cstring>

#include "gfx/sprite.h"

namespace {

constexpr int first_col = 9;

// Image 0: rows 6 to 28, columns 9 to 34.
constexpr const char* standing[] = {
    "........oooo..oooo........",  // 6
    "........oo....oo..........",  // 7
    "........oo....oo..........",  // 8
    "........oooo..oooo........",  // 9
    ".kddddddooooddoooodddd....",  // 10
    "kddddddddddddddddddddd....",  // 11
    "ggggggggggggggggggggdd....",  // 12
    "ggggggggggggggggggggdd....",  // 13
    "ggggggggggggggggggggdkkddd",  // 14
    "g..gggggggggggggggggkkdddd",  // 15
    "g....................gggdd",  // 16
    "ggggggggggggggggggggggggdk",  // 17
    "ggggggggggggggggggggggggk.",  // 18
    "......gggd..gggd..........",  // 19
    "......gggd..gggd..........",  // 20
    "......gggd..gggd..........",  // 21
    "......gggd..gggd..........",  // 22
    "......gggd..gggd..........",  // 23
    "......gggd..gggd..........",  // 24
    "......gggd..gggd..........",  // 25
    "......gggd..gggd..........",  // 26
    "kdddddgggd..gggdddddd.....",  // 27
    "gggggggggk..ggggggggk.....",  // 28
};

// Image 1 replaces rows 21 to 28: the right leg lifted.
constexpr const char* step_legs[] = {
    "......gggd..gggdddddd.....",  // 21
    "......gggd..ggggggggk.....",  // 22
    "......gggd................",  // 23
    "......gggd................",  // 24
    "......gggd................",  // 25
    "......gggd................",  // 26
    "kdddddgggd................",  // 27
    "gggggggggk................",  // 28
};

// Image 3 replaces rows 14 to 24: the lower jaw dropped.
constexpr const char* open_jaw[] = {
    "ggggggggggggggggggggdk....",  // 14
    "g..gggggggggggggggggk.....",  // 15
    "g.........................",  // 16
    "g.........................",  // 17
    "g.........................",  // 18
    "g.........................",  // 19
    "g.....................kddd",  // 20
    "g....................kdddd",  // 21
    "g....................gggdd",  // 22
    "ggggggggggggggggggggggggdk",  // 23
    "ggggggggggggggggggggggggk.",  // 24
};

uint8_t colour_of(char letter) {
  switch (letter) {
    case 'g':
      return 2;
    case 'o':
      return 15;
    case 'd':
      return 120;
    case 'k':
      return 193;
    default:
      return 0;
  }
}

// Writes the rows into the canvas from first_row down, starting at column 9;
// transparent letters are written too, so a replacement row fully replaces.
template <std::size_t N>
void paint(const char* const (&rows)[N], int first_row) {
  for (std::size_t r = 0; r < N; ++r) {
    for (int k = 0; rows[r][k] != '\0' && first_col + k < spr_w; ++k) {
      spr[(first_col + k) * spr_h + first_row + static_cast<int>(r)] = colour_of(rows[r][k]);
    }
  }
}

// Image n (0..3) painted onto the canvas step by step.
void paint_image(int n) {
  spr_clr();
  paint(standing, 6);
  if (n == 1 || n == 2) paint(step_legs, 21);
  if (n == 2) {
    // Mirror about the canvas's middle: column i takes column 41 - i, and
    // column 0 stays transparent.
    for (int i = 1; i <= 20; ++i) {
      for (int j = 0; j < spr_h; ++j) {
        uint8_t& a = spr[i * spr_h + j];
        uint8_t& b = spr[(41 - i) * spr_h + j];
        uint8_t t = a;
        a = b;
        b = t;
      }
    }
    for (int j = 0; j < spr_h; ++j) spr[j] = 0;
  }
  if (n == 3) paint(open_jaw, 14);
}

// Image n on the canvas, copied from the canvas painted on the first call.
void show_image(int n) {
  using canvas = std::array<uint8_t, sizeof spr>;
  static const std::array<canvas, 4> kept = [] {
    std::array<canvas, 4> t{};
    for (int k = 0; k < 4; ++k) {
      paint_image(k);
      std::memcpy(t[k].data(), spr, sizeof spr);
    }
    return t;
  }();
  std::memcpy(spr, kept[n].data(), sizeof spr);
}

}  // namespace

void spr_dat() { show_image(0); }
void spr_dat2() { show_image(1); }
void spr_dat3() { show_image(2); }
void spr_dat4() { show_image(3); }
