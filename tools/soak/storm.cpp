// The storms: menu wandering, play with held arrows and eating, Esc and
// Enter mashing, raw scan codes (any byte, the 224 prefix, presses and
// releases in any order) and name entry with random characters.
#include "storm.h"

#include <cstdlib>
#include <string>

#include "game/state.h"
#include "puzzle/board.h"
#include "shell/screens.h"

namespace {

const char* const named[] = {"Esc",  "Enter", "Space", "Backspace", "Tab", "Up",
                             "Down", "Left",  "Right", "F1",        "F12"};
const char* const arrows[] = {"Up", "Down", "Left", "Right"};
const char name_chars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int extended_prefix = 224;

}  // namespace

void storm::wait(std::vector<std::string>& out, int frames) {
  if (frames > 0) out.push_back("wait " + std::to_string(frames));
}

void storm::tap(std::vector<std::string>& out, const std::string& key, int hold) {
  out.push_back("down " + key);
  wait(out, hold);
  out.push_back("up " + key);
}

std::string storm::any_key() {
  int n = pick(3);
  if (n == 0) return named[pick(sizeof named / sizeof *named)];
  if (n == 1) return std::string(1, name_chars[pick(sizeof name_chars - 1)]);
  std::string f = "F";
  return f += std::to_string(1 + pick(12));
}

void storm::menus(std::vector<std::string>& out) {
  static const char* const keys[] = {"Up", "Down", "Down", "Enter", "Enter", "Space"};
  for (int i = 0, n = 1 + pick(6); i < n; ++i) {
    tap(out, keys[pick(6)], pick(4));
    wait(out, pick(20));
  }
}

void storm::play(std::vector<std::string>& out) {
  for (int i = 0, n = 1 + pick(12); i < n; ++i) {
    int what = pick(10);
    if (what < 5) {
      tap(out, arrows[pick(4)], pick(3) == 0 ? 40 + pick(120) : pick(12));  // often held
    } else if (what < 9) {
      tap(out, "Space", pick(4));
      wait(out, 20 + pick(10));  // the eating takes 19 frames
    } else {
      tap(out, "Enter", 1);  // pause, then any key
      wait(out, pick(30));
      tap(out, any_key(), 1);
    }
    wait(out, pick(8));
  }
}

// Walks to the nearest right entry, a step at a time, and eats it; the way a
// child who knows the answers plays, so that levels get cleared.
void storm::seek(std::vector<std::string>& out) {
  int best = -1, best_dist = 1 << 30;
  if (x >= 0 && y >= 0)
    for (int c = 0; c < board_cols; ++c)
      for (int r = 0; r < board_rows; ++r) {
        int d = std::abs(c - x) + std::abs(r - y);
        if (board[c][r].key == target && d < best_dist) best = c * board_rows + r, best_dist = d;
      }
  if (best < 0) return play(out);
  int dx = best / board_rows - x, dy = best % board_rows - y;
  auto steps = [&](int n, const char* more, const char* less) {
    for (int i = 0; i < std::abs(n); ++i) {
      tap(out, n > 0 ? more : less, 2);
      wait(out, 10);  // a step takes 10 frames across, 9 down
    }
  };
  steps(dx, "Right", "Left");
  steps(dy, "Down", "Up");
  tap(out, "Space", 2);
  wait(out, 22);
}

void storm::mash(std::vector<std::string>& out, bool esc) {
  // Presses and releases of Esc and Enter in any order, some never released.
  for (int i = 0, n = 2 + pick(20); i < n; ++i) {
    std::string key = esc && pick(2) == 0 ? "Esc" : pick(4) == 0 ? arrows[pick(4)] : "Enter";
    out.push_back((pick(3) == 0 ? "up " : "down ") + key);
    wait(out, pick(3));
  }
}

void storm::noise(std::vector<std::string>& out) {
  for (int i = 0, n = 1 + pick(16); i < n; ++i) {
    int what = pick(4);
    if (what == 0) {
      out.push_back("code " + std::to_string(extended_prefix));
      out.push_back("code " + std::to_string(1 + pick(255)));
    } else if (what == 1) {
      out.push_back("code " + std::to_string(1 + pick(255)));
    } else {
      out.push_back((pick(2) == 0 ? "down " : "up ") + any_key());
    }
    wait(out, pick(4));
  }
}

void storm::name(std::vector<std::string>& out) {
  for (int i = 0, n = pick(18); i < n; ++i) {
    int what = pick(12);
    std::string key = what == 0   ? "Backspace"
                      : what == 1 ? "Space"
                      : what == 2 ? arrows[pick(4)]
                                  : std::string(1, name_chars[pick(sizeof name_chars - 1)]);
    tap(out, key, pick(3));
    wait(out, pick(3));
  }
  if (pick(3) != 0) tap(out, pick(4) == 0 ? "Esc" : "Enter", 1);
}

std::vector<std::string> storm::next_chunk(int screen) {
  std::vector<std::string> out;
  int what = pick(100);
  if (screen == screen_menu) {
    // Esc on the main menu ends the program: rarely.
    if (what < 2)
      mash(out, true);
    else if (what < 80)
      menus(out);
    else if (what < 90)
      mash(out, false);
    else
      noise(out);
  } else if (screen == screen_game && skilled) {
    if (what < 90)
      seek(out);
    else if (what < 95)
      noise(out);
    else if (what < 98)
      play(out);
    else
      mash(out, true);
  } else if (screen == screen_game) {
    if (what < 45)
      seek(out);
    else if (what < 70)
      play(out);
    else if (what < 78)
      name(out);
    else if (what < 88)
      noise(out);
    else
      mash(out, true);
  } else {
    if (what < 50)
      menus(out);
    else if (what < 65)
      mash(out, true);
    else if (what < 80)
      name(out);
    else
      noise(out);
  }
  wait(out, 1 + pick(10));
  return out;
}
