// The font's glyphs as written in the source: hexadecimal rows for the text
// characters, pixel art for the pictures and the box-drawing set. font.cpp
// turns both into the 256-entry lookup.
#pragma once

#include <cstdint>
#include <span>

// Fourteen hexadecimal bytes separated by spaces, row 0 first, bit 7 leftmost.
struct hex_glyph {
  uint8_t code;
  const char* rows;
};

// Fourteen rows of eight characters, '#' a set pixel, '.' a clear one.
struct art_glyph {
  uint8_t code;
  const char* rows[14];
};

extern const std::span<const hex_glyph> font_hex;
extern const std::span<const art_glyph> font_art;
