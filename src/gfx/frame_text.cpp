/*
 * Keeps a list of the text standing in the frame and turns it into lines of words on request.
 * Drawing adds entries, fills remove those whose start they cover, and highlighting marks the rows
 * already listed. Nothing is recorded until the first frame_text call, so text drawn earlier is
 * absent until it is drawn again.
 */
#include "gfx/frame_text.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

struct drawn_text {
  std::string text;
  int x, y;
  bool highlighted;
};

// A shadow or an embossed title draws the same text a pixel or two away.
constexpr int same_place = 2;
// Text whose rows are this close stands on one line of the screen.
constexpr int same_line = 4;
constexpr int glyph_width = 8;

std::vector<drawn_text> shown;
// Set when the list may read differently. A screen redrawn alike sets it too, so frame_text still
// compares its result with last.
bool dirty = true;
std::string last;
bool wanted = false;

}  // namespace

bool frame_text_wanted() { return wanted; }

void text_drawn(const std::string& drawn, int x, int y) {
  if (!wanted) return;
  size_t first = drawn.find_first_not_of(' ');
  if (first == std::string::npos) return;
  std::string text = drawn.substr(first, drawn.find_last_not_of(' ') + 1 - first);
  // Skipped leading spaces move the start: two of them at x 10 put the text at 26.
  x += glyph_width * static_cast<int>(first);
  // A title drawn at rows 9, 7 and 8 leaves one entry, at row 8.
  std::erase_if(shown, [&](const drawn_text& t) {
    return t.y == y && t.x == x ? true
                                : t.text == text && std::abs(t.x - x) <= same_place &&
                                      std::abs(t.y - y) <= same_place;
  });
  // Entries start unmarked, so text_highlighted has to follow the drawing.
  shown.push_back({text, x, y, false});
  dirty = true;
}

void text_filled(int x1, int y1, int x2, int y2) {
  if (!wanted) return;
  size_t before = shown.size();
  std::erase_if(
      shown, [&](const drawn_text& t) { return t.x >= x1 && t.x <= x2 && t.y >= y1 && t.y <= y2; });
  if (shown.size() != before) dirty = true;
}

void text_highlighted(int y1, int y2) {
  for (drawn_text& t : shown) {
    bool on = t.y >= y1 && t.y <= y2;
    if (t.highlighted != on) dirty = true;
    t.highlighted = on;
  }
}

std::string frame_text(bool* changed) {
  wanted = true;
  if (dirty) {
    std::vector<drawn_text> order = shown;
    std::stable_sort(order.begin(), order.end(), [](const drawn_text& a, const drawn_text& b) {
      if (std::abs(a.y - b.y) > same_line) return a.y < b.y;
      return a.x < b.x;
    });
    std::string out;
    const drawn_text* prev = nullptr;
    bool line_highlighted = false;
    for (const drawn_text& t : order) {
      if (prev != nullptr && std::abs(t.y - prev->y) <= same_line) {
        // Letters drawn one by one (a name being typed) join up again.
        if (t.x != prev->x + glyph_width * static_cast<int>(prev->text.size())) out += ' ';
      } else {
        if (line_highlighted) out += " (selected)";
        if (prev != nullptr) out += '\n';
        line_highlighted = false;
      }
      out += t.text;
      line_highlighted = line_highlighted || t.highlighted;
      prev = &t;
    }
    if (line_highlighted) out += " (selected)";
    dirty = false;
    *changed = out != last;
    last = out;
    return last;
  }
  *changed = false;
  return last;
}
