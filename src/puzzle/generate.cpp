// Fills the board for a game type, a grade and a target number.
//
// Every cell is written in one piece: the key as the first character, then the
// entry's text. A key is never 0 in a filled cell, since 0 marks an empty cell.
//
// Where a rule would draw again until a value is acceptable, the value is
// drawn directly from the acceptable ones instead: the distribution is the
// same and no loop can run without end.
#include <algorithm>
#include <cstdio>

#include "game/game_kinds.h"
#include "game/state.h"
#include "platform/pc/rng.h"
#include "puzzle/board.h"

namespace {

// Writes the cell (gx, gy) from its key and n1 (op 0), or n1+n2 / n1-n2.
void write_cell(int8_t key, char op) {
  // snprintf never writes past the cell, and the limits checked in fits()
  // keep every text within 5 characters; were one ever cut short, the cell
  // would be left empty rather than show a wrong entry.
  char* p = reinterpret_cast<char*>(&board[gx][gy]);
  int n = op == 0     ? std::snprintf(p, sizeof(cell), "%c%d", key, n1)
          : op == '+' ? std::snprintf(p, sizeof(cell), "%c%d+%d", key, n1, n2)
                      : std::snprintf(p, sizeof(cell), "%c%d-%d", key, n1, n2);
  if (n < 0 || n >= static_cast<int>(sizeof(cell))) board[gx][gy].key = 0;
}

bool divides(int d, int t) { return t % d == 0; }

void multiples(int grade, int t) {
  int k = 1 + rnd(grade);
  // At target 1 every number is a multiple: the wrong draw gives a right entry.
  if (rnd(12) < 7 || t == 1) {
    n1 = static_cast<int8_t>(t * k);
    write_cell(static_cast<int8_t>(t), 0);
    return;
  }
  // Strictly between (k - 1) x t and k x t.
  n1 = static_cast<int8_t>(t * k - 1 - rnd(t - 1));
  write_cell(static_cast<int8_t>(t - 1), 0);  // t >= 2, so never 0
}

void factors(int grade, int t) {
  int pick[128];
  int count = 0;
  bool right = rnd(12) < 7;
  if (!right) {
    // Numbers 1..t that do not divide t; none at target 1 or 2, where the
    // wrong draw gives a right entry instead.
    for (int v = 2; v < t; ++v)
      if (!divides(v, t)) pick[count++] = v;
    if (count > 0) {
      n1 = static_cast<int8_t>(pick[rnd(count)]);
      write_cell(-1, 0);
      return;
    }
  }
  // t / d for a divisor d of 1..grade + 2; d = 1 is always among them.
  int top = std::min(grade + 2, t);
  for (int d = 1; d <= top; ++d)
    if (divides(d, t)) pick[count++] = d;
  n1 = static_cast<int8_t>(t / pick[rnd(count)]);
  write_cell(static_cast<int8_t>(t), 0);
}

void primes(int t) {
  static const int8_t prime[8] = {2, 3, 5, 7, 11, 13, 17, 19};
  static const int8_t composite[6] = {4, 6, 8, 9, 10, 12};
  int m = t < 3 ? 3 : t > 8 ? 8 : t;
  int i = rnd(m);
  if (rnd(2) == 0) {
    n1 = prime[i];
    write_cell(static_cast<int8_t>(t), 0);
    return;
  }
  n1 = composite[rnd(6)];
  // At target 1 the usual wrong key t - 1 would be 0, an empty cell: use -1.
  write_cell(static_cast<int8_t>(t == 1 ? -1 : t - 1), 0);
}

// Writes a sum or difference of value v with the given key.
void expression(int grade, int v, int8_t key) {
  int a;
  if (rnd(2) == 0) {
    a = v + 1 + rnd(grade);
  } else {
    a = v + 2 - rnd(v);
    if (a == v) {
      // Any of 0..grade - 1 but v.
      if (v < grade) {
        a = rnd(grade - 1);
        if (a >= v) ++a;
      } else {
        a = rnd(grade);
      }
    }
  }
  n1 = static_cast<int8_t>(a);
  n2 = static_cast<int8_t>(a < v ? v - a : a - v);
  write_cell(key, a < v ? '+' : '-');
}

void equality(int grade, int t) {
  // v is at least 1 (fits() refuses targets below 1), so the key is never 0.
  int v = rnd(12) < 5 ? t : 3 + rnd(grade);
  expression(grade, v, static_cast<int8_t>(v));
}

void inequality(int grade, int t) {
  int v = rnd(12) < 5 ? t : grade + 1 + rnd(grade);
  // Right (key t) unless the expression equals t; t >= 1, so never 0.
  expression(grade, v, static_cast<int8_t>(v == t ? t + 1 : t));
}

// Whether a rule can fill a board for these arguments with every key in the
// signed byte, no filled cell keyed 0 and every text within 5 characters.
// Equality and Inequality keep every operand below 100 so that a sum or a
// difference has at most 5 characters.
bool fits(int kind, int grade, int t) {
  if (grade < 1 || t < 1 || t > 127) return false;
  switch (kind) {
    case game_multiples:
      return t * grade <= 127;
    case game_factors:
    case game_primes:
      return true;
    case game_equality:
      return std::max(t, grade + 2) + std::max(grade, 2) <= 99;
    case game_inequality:
      return std::max(t, 2 * grade) + std::max(grade, 2) <= 99;
    default:
      return false;
  }
}

void fill_cell(int kind, int grade, int t) {
  switch (kind) {
    case game_multiples:
      return multiples(grade, t);
    case game_factors:
      return factors(grade, t);
    case game_primes:
      return primes(t);
    case game_equality:
      return equality(grade, t);
    case game_inequality:
      return inequality(grade, t);
    default:
      return;  // an unknown kind fills nothing
  }
}

}  // namespace

// Arguments a rule cannot honour (see fits) leave every cell as it was and
// return 0, like an unknown game type. Targets 1 and 2, which the Challenge
// game passes at grades 7 and 8, are filled by the mended rules above.
// The arguments are named apart from the globals they are usually given.
uint8_t generate(int16_t for_grade, int16_t for_target, uint8_t for_game) {
  uint8_t kind = for_game == game_challenge ? static_cast<uint8_t>(1 + rnd(rule_count)) : for_game;
  if (!fits(kind, for_grade, for_target)) kind = 0;
  if (kind != 0)
    for (gx = 0; gx < board_cols; ++gx)
      for (gy = 0; gy < board_rows; ++gy) fill_cell(kind, for_grade, for_target);
  // The player may be parked off the board at (-2, -2).
  if (x >= 0 && x < board_cols && y >= 0 && y < board_rows) board[x][y].key = 0;
  return kind;
}
