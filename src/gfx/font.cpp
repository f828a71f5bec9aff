#include "gfx/font.h"

#include <array>
#include <cstring>

#include "gfx/font_data.h"
#include "gfx/frame.h"
#include "gfx/frame_text.h"

uint8_t chr_img[14];

namespace {

using glyph = std::array<uint8_t, 14>;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

glyph from_hex(const char* text) {
  glyph g{};
  int row = 0;
  for (const char* p = text; *p && row < 14; ++p) {
    int hi = hex_digit(p[0]);
    int lo = hi < 0 ? -1 : hex_digit(p[1]);
    if (lo < 0) continue;
    g[row++] = static_cast<uint8_t>(hi * 16 + lo);
    ++p;
  }
  return g;
}

glyph from_art(const char* const (&rows)[14]) {
  glyph g{};
  for (int r = 0; r < 14; ++r) {
    for (int k = 0; k < 8 && rows[r][k] != '\0'; ++k) {
      if (rows[r][k] == '#') g[r] |= static_cast<uint8_t>(0x80 >> k);
    }
  }
  return g;
}

// The lookup from code to glyph, built once; codes without a glyph stay empty.
const std::array<glyph, 256>& glyphs() {
  static const std::array<glyph, 256> table = [] {
    std::array<glyph, 256> t{};
    for (const hex_glyph& h : font_hex) t[h.code] = from_hex(h.rows);
    for (const art_glyph& a : font_art) t[a.code] = from_art(a.rows);
    return t;
  }();
  return table;
}

constexpr int glyph_w = 8;  // one byte a row

// Each glyph row byte as 8 bytes: 0xff where its bit is set, bit 7 first.
constexpr std::array<std::array<uint8_t, glyph_w>, 256> row_masks = [] {
  std::array<std::array<uint8_t, glyph_w>, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < glyph_w; ++k) t[b][k] = (b & (0x80 >> k)) ? 0xff : 0;
  return t;
}();

// One glyph row pixel by pixel, through the frame's linear rule.
void row_by_pixel(int16_t x, int16_t y, uint8_t bits, uint8_t colour) {
  for (int k = 0; k < glyph_w; ++k)
    if (bits & (0x80 >> k)) MEMPutpixel(static_cast<int16_t>(x + k), y, colour);
}

// One glyph row into 8 bytes of the frame: ink where its bits are set.
void blend_row(uint8_t* dst, uint8_t bits, uint64_t ink) {
  uint64_t mask, old;
  std::memcpy(&mask, row_masks[bits].data(), sizeof mask);
  std::memcpy(&old, dst, sizeof old);
  old = (old & ~mask) | (ink & mask);
  std::memcpy(dst, &old, sizeof old);
}

// Draws the 14 rows of a glyph at (x, y): rows that lie inside the frame as
// 8-byte blends, the others pixel by pixel.
void draw_rows(const uint8_t* bits, int16_t x, int16_t y, uint8_t colour) {
  constexpr int rows = sizeof chr_img;
  uint64_t ink;
  std::memset(&ink, colour, sizeof ink);
  bool columns_inside = x >= 0 && x <= frame_w - glyph_w;
  if (columns_inside && y >= 0 && y <= frame_h - rows) {
    uint8_t* dst = buffer + y * frame_w + x;
    for (int r = 0; r < rows; ++r, dst += frame_w)
      if (bits[r] != 0) blend_row(dst, bits[r], ink);
    return;
  }
  for (int r = 0; r < rows; ++r) {
    if (bits[r] == 0) continue;
    int row = y + r;
    if (columns_inside && row >= 0 && row < frame_h) {
      blend_row(buffer + row * frame_w + x, bits[r], ink);
    } else {
      row_by_pixel(x, static_cast<int16_t>(row), bits[r], colour);
    }
  }
}

}  // namespace

// The character of the current glyph, for the frame's text (0: none).
static uint8_t glyph_char = 0;

void gchar(uint8_t c) {
  std::memcpy(chr_img, glyphs()[c].data(), sizeof chr_img);
  glyph_char = c;
}

void gchardraw(int16_t x, int16_t y, uint8_t colour) {
  // Drawing uses the glyph up.
  draw_rows(chr_img, x, y, colour);
  std::memset(chr_img, 0, sizeof chr_img);
  if (glyph_char >= 32 && glyph_char < 127 && frame_text_wanted())
    text_drawn(std::string(1, static_cast<char>(glyph_char)), x, y);
  glyph_char = 0;
}

void gprintf(const char* text, int16_t x, int16_t y, uint8_t colour) {
  if (text == nullptr) return;
  // Each character as gchar and gchardraw would draw it, straight from the
  // table: the current glyph ends up used up as it would.
  const std::array<glyph, 256>& table = glyphs();
  bool drew = false;
  int pen = x, row = y;
  // Each line of the text, for the frame's text.
  const bool keep_text = frame_text_wanted();
  std::string words;
  int words_x = pen;
  auto line_done = [&] {
    if (!keep_text) return;
    text_drawn(words, words_x, row);
    words.clear();
  };
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == 13) {
      line_done();
      pen = x;
      words_x = pen;
    } else if (*p == 10) {
      line_done();
      row += 14;
      words_x = pen;
    } else {
      if (keep_text) words += (*p >= 32 && *p < 127) ? static_cast<char>(*p) : ' ';
      draw_rows(table[*p].data(), static_cast<int16_t>(pen), static_cast<int16_t>(row), colour);
      drew = true;
      pen += 8;
    }
  }
  line_done();
  if (drew) {
    std::memset(chr_img, 0, sizeof chr_img);
    glyph_char = 0;
  }
}
