// Board generation: every cell obeys its rule, the draws come out in the
// stated proportions, and arguments outside the rules' limits are harmless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "game/state.h"
#include "platform/pc/rng.h"
#include "puzzle/board.h"

namespace {

// A cell's text split into a number or a+b / a-b; ok false if malformed.
struct entry {
  bool ok = false;
  int a = 0, b = 0;
  // 0 for a plain number, otherwise '+' or '-'.
  char op = 0;
};

entry parse(const cell& c) {
  entry e;
  // Bounded by the size of the field, so a text without a terminating zero is not read past its
  // end; a length above 5 is then malformed.
  size_t len = strnlen(c.text, sizeof c.text);
  if (len == 0 || len > 5) return e;
  std::string s(c.text, len);
  // Without an operator pos is npos and the first part is the whole text. "12-5" splits into 12
  // and 5, while a leading sign leaves the first part empty and so malformed.
  size_t pos = s.find_first_of("+-");
  std::string first = s.substr(0, pos);
  std::string second = pos == std::string::npos ? "" : s.substr(pos + 1);
  auto digits = [](const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(first) || (pos != std::string::npos && !digits(second))) return e;
  e.a = std::stoi(first);
  if (pos != std::string::npos) {
    e.op = s[pos];
    e.b = std::stoi(second);
  }
  e.ok = true;
  return e;
}

// True when d divides t. The order matters, since rule 1 asks whether the target divides the
// number and rule 2 the reverse. The test for 0 comes first to avoid a division by zero.
bool divides(int d, int t) { return d != 0 && t % d == 0; }

bool is_prime_shown(int n, int t) {
  static const int prime[8] = {2, 3, 5, 7, 11, 13, 17, 19};
  // The first t primes are in play, but at least 3 and at most 8: target 1 allows 2, 3 and 5, and
  // target 5 allows up to 11.
  int m = t < 3 ? 3 : t > 8 ? 8 : t;
  return std::find(prime, prime + m, n) != prime + m;
}

bool is_composite_shown(int n) {
  static const int composite[6] = {4, 6, 8, 9, 10, 12};
  return std::find(composite, composite + 6, n) != composite + 6;
}

// Empty when the cell obeys rule `kind`; otherwise what is wrong with it.
std::string check_cell(int kind, int grade, int t, const cell& c) {
  entry e = parse(c);
  int key = c.key;
  if (!e.ok) return "malformed text";
  if (key == 0) return "filled cell with key 0";
  // Rules 4 and 5 show a sum or difference, the other rules a plain number.
  bool is_expr = kind == 4 || kind == 5;
  if (is_expr != (e.op != 0)) return "number where a sum or difference belongs, or back";
  int n = e.a;
  switch (kind) {
    case 1:
      // For target 3 and grade 3 the right numbers are 3, 6 and 9.
      if (key == t) return divides(t, n) && n / t >= 1 && n / t <= grade ? "" : "right not k x t";
      // Wrong cells are keyed t - 1. Target 1 has none: each number is a multiple of it, and the
      // key would be 0, which marks an emptied cell.
      if (t >= 2 && key == t - 1)
        return n > 0 && n < t * grade && !divides(t, n) ? "" : "wrong out of range";
      return "bad key";
    case 2:
      // The quotient is limited, not the factor: for 12 at grade 3 it may reach 5, so 12, 6, 4 and
      // 3 are right. 2 is a factor with quotient 6 and may appear neither as right nor as wrong.
      if (key == t) return divides(n, t) && t / n <= grade + 2 ? "" : "right not a factor";
      if (key == -1) return n >= 2 && n < t && !divides(n, t) ? "" : "wrong is a factor";
      return "bad key";
    case 3:
      if (key == t) return is_prime_shown(n, t) ? "" : "prime not in play";
      // Target 1 uses -1 for a wrong cell, since t - 1 would be the 0 of an emptied one.
      if (key == (t == 1 ? -1 : t - 1)) return is_composite_shown(n) ? "" : "not a composite";
      return "bad key";
  }
  // Sums and differences: both operands non-negative, the second at least 1.
  if (e.b < 1) return "second operand below 1";
  if (e.op == '-' && e.a - e.b < 0) return "negative value";
  int v = e.op == '+' ? e.a + e.b : e.a - e.b;
  // This limits differences: there a is v + b, so b may be at most the grade, or 2 if that is
  // larger. In a sum a is below v anyway.
  if (e.a > v + std::max(grade, 2)) return "first operand too large";
  if (kind == 4) {
    if (key != v) return "key is not the value";
    return v == t || (v >= 3 && v <= grade + 2) ? "" : "value out of range";
  }
  // The keys are turned round here: a value equal to the target is keyed t + 1, any other value t.
  // With target 3, "1+2" has key 4 and "2+3" has key 3.
  if (key != (v == t ? t + 1 : t)) return "key does not match the value";
  return v == t || (v > grade && v <= 2 * grade) ? "" : "value out of range";
}

// Fills the board with a marker that obeys no rule.
void mark_board() {
  for (auto& column : board)
    for (cell& c : column) {
      c.key = 99;
      // Copies six bytes, the last being the literal's own closing zero. "zz" does not parse, so a
      // cell that generate skipped is reported as malformed text.
      std::memcpy(c.text, "zz\0\0\0", 6);
    }
}

bool same_as_marked(const cell& c) { return c.key == 99 && std::strcmp(c.text, "zz") == 0; }

// Checks one freshly generated board of rule `kind`; (px, py) is the player.
void expect_board(int kind, int grade, int t, int px, int py) {
  // The ASSERT below leaves this function at the first bad cell but does not stop the caller's
  // loops.
  for (int c = 0; c < board_cols; ++c)
    for (int r = 0; r < board_rows; ++r) {
      if (c == px && r == py) {
        EXPECT_EQ(board[c][r].key, 0) << "player's cell not emptied";
        continue;
      }
      std::string why = check_cell(kind, grade, t, board[c][r]);
      ASSERT_EQ(why, "") << "kind " << kind << " grade " << grade << " target " << t << " cell "
                         << c << "," << r << " key " << int(board[c][r].key) << " text '"
                         << std::string(board[c][r].text, strnlen(board[c][r].text, 6)) << "'";
    }
}

constexpr int seeds = 150;

TEST(Generate, EveryCellObeysItsRuleAtTheGamesTargets) {
  // Targets 1..10 cover every number the level sequences reach for any rule
  // (Challenge passes 1..8 to every rule, Factors reaches 10).
  x = 2;
  y = 3;
  for (int kind = 1; kind <= 5; ++kind)
    for (int grade = 3; grade <= 8; ++grade)
      for (int t = 1; t <= 10; ++t)
        for (int seed = 1; seed <= seeds; ++seed) {
          rng_seed(seed);
          mark_board();
          ASSERT_EQ(generate(grade, t, kind), kind);
          expect_board(kind, grade, t, x, y);
        }
}

TEST(Generate, ArgumentsAtTheEdgeOfTheLimitsStillFit) {
  // The cases sit right at the limits. For rule 1 grade times target is 126 or 127. For rules 4
  // and 5 the first operand can reach 98 or 99, since grade 33 allows a value of 66 and a second
  // operand of 33; two digits, a sign and two digits just fill the 5 characters.
  struct limit_case {
    int kind, grade, t;
  } cases[] = {
      {1, 3, 42}, {1, 1, 127}, {2, 3, 127}, {2, 30000, 120}, {3, 8, 127},
      {4, 1, 97}, {4, 48, 1},  {5, 1, 97},  {5, 33, 1},
  };
  x = 0;
  y = 0;
  for (const auto& k : cases)
    for (int seed = 1; seed <= seeds; ++seed) {
      rng_seed(seed);
      mark_board();
      ASSERT_EQ(generate(k.grade, k.t, k.kind), k.kind) << k.kind << " " << k.grade << " " << k.t;
      expect_board(k.kind, k.grade, k.t, x, y);
    }
}

TEST(Generate, OutOfLimitsOrUnknownTypeKeepsTheBoardAndEmptiesThePlayersCell) {
  // Several cases lie one step past those limits: 3 times 43 is 129, and rule 5 at grade 34 could
  // reach 68 + 34 = 102, which has three digits. Type 6 has to refuse bad arguments as well.
  struct bad_case {
    int kind, grade, t;
  } cases[] = {
      {0, 3, 3},   {7, 3, 3},  {255, 3, 3},   {1, 3, 43},     {1, 3, 1000}, {1, 0, 3},
      {2, 3, 128}, {2, 3, 0},  {2, -5, 6},    {3, 3, 0},      {3, 3, -7},   {4, 3, 98},
      {4, 3, -1},  {4, 49, 1}, {5, 3, 98},    {5, 3, 127},    {5, 34, 1},   {6, 3, 200},
      {6, 3, 0},   {6, 0, 4},  {4, 32767, 1}, {1, -32768, 3},
  };
  x = 4;
  y = 2;
  for (const auto& k : cases) {
    rng_seed(7);
    mark_board();
    EXPECT_EQ(generate(k.grade, k.t, k.kind), 0) << k.kind << " " << k.grade << " " << k.t;
    for (int c = 0; c < board_cols; ++c)
      for (int r = 0; r < board_rows; ++r)
        if (c == x && r == y)
          EXPECT_EQ(board[c][r].key, 0);
        else
          EXPECT_TRUE(same_as_marked(board[c][r])) << "cell " << c << "," << r << " rewritten";
  }
}

TEST(Generate, ParkedPlayerEmptiesNoCell) {
  for (int p : {-2, 6, 100}) {
    x = static_cast<int16_t>(p);
    // 6 is paired with row 0, so there the column alone puts the player off the board.
    y = static_cast<int16_t>(p == 6 ? 0 : p);
    rng_seed(3);
    ASSERT_EQ(generate(3, 3, 1), 1);
    // No cell has the position -1, -1, so each one must be filled and obey the rule.
    expect_board(1, 3, 3, -1, -1);
  }
  x = -2;
  y = -2;
  mark_board();
  // A refused call with the player parked changes nothing at all, not even one key.
  EXPECT_EQ(generate(3, 3, 0), 0);
  for (const auto& column : board)
    for (const cell& c : column) EXPECT_TRUE(same_as_marked(c));
}

// Counts, over many boards, how often `hit` holds for a filled cell.
template <class F>
double share(int kind, int grade, int t, F hit) {
  x = 0;
  y = 0;
  int hits = 0, cells = 0;
  for (int seed = 1; seed <= 400; ++seed) {
    rng_seed(seed);
    generate(grade, t, kind);
    // The player's emptied cell has key 0 and is left out, so the share is taken over drawn cells.
    for (const auto& column : board)
      for (const cell& c : column)
        if (c.key != 0) {
          ++cells;
          hits += hit(c) ? 1 : 0;
        }
  }
  return double(hits) / cells;
}

TEST(Generate, RightAndWrongDrawsComeInTheirProportions) {
  struct share_case {
    int kind, grade, t;
    // Needed for rule 5, whose cells with the value t are keyed t + 1.
    bool by_value;  // count cells whose value equals t, else cells keyed t
    // 1.0 where no wrong number exists: everything is a multiple of 1, and no number from 2 up
    // lies below the target 2. Rule 4 is measured at targets 1 and 2, outside its other values of
    // 3 to grade + 2, so those draws cannot add to the count.
    double expected;
  } cases[] = {
      {1, 3, 3, false, 7.0 / 12}, {1, 8, 8, false, 7.0 / 12},  {1, 7, 1, false, 1.0},
      {2, 3, 6, false, 7.0 / 12}, {2, 8, 10, false, 7.0 / 12}, {2, 8, 2, false, 1.0},
      {3, 3, 5, false, 0.5},      {3, 8, 1, false, 0.5},       {4, 3, 1, false, 5.0 / 12},
      {4, 8, 2, false, 5.0 / 12}, {5, 3, 3, true, 5.0 / 12},   {5, 8, 8, true, 5.0 / 12},
  };
  for (const auto& k : cases) {
    double s = share(k.kind, k.grade, k.t,
                     [&](const cell& c) { return k.by_value ? c.key == k.t + 1 : c.key == k.t; });
    EXPECT_NEAR(s, k.expected, 0.04) << k.kind << " " << k.grade << " " << k.t;
  }
}

// The numbers shown for a rule, split by right (key t) and wrong.
void shown(int kind, int grade, int t, std::set<int>& right, std::set<int>& wrong) {
  x = 0;
  y = 0;
  // Adds to both sets over 200 boards. The number read is the first operand, so this suits rules 1
  // to 3, which show plain numbers.
  for (int seed = 1; seed <= 200; ++seed) {
    rng_seed(seed);
    generate(grade, t, kind);
    for (const auto& column : board)
      for (const cell& c : column)
        if (c.key != 0) (c.key == t ? right : wrong).insert(parse(c).a);
  }
}

TEST(Generate, EveryAllowedNumberAppears) {
  struct numbers_case {
    int kind, grade, t;
    // Compared as whole sets, so a number that does not turn up fails the test just as a forbidden
    // one does.
    std::set<int> right, wrong;
  } cases[] = {
      {1, 3, 3, {3, 6, 9}, {1, 2, 4, 5, 7, 8}},
      {2, 3, 12, {12, 6, 4, 3}, {5, 7, 8, 9, 10, 11}},
      {3, 3, 3, {2, 3, 5}, {4, 6, 8, 9, 10, 12}},
      {3, 8, 8, {2, 3, 5, 7, 11, 13, 17, 19}, {4, 6, 8, 9, 10, 12}},
      {1, 8, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {}},
      {2, 7, 2, {1, 2}, {}},
  };
  for (const auto& k : cases) {
    std::set<int> right, wrong;
    shown(k.kind, k.grade, k.t, right, wrong);
    EXPECT_EQ(right, k.right) << k.kind << " " << k.grade << " " << k.t;
    EXPECT_EQ(wrong, k.wrong) << k.kind << " " << k.grade << " " << k.t;
  }
}

TEST(Generate, ChallengeDrawsEachRuleAndFillsTheBoardByIt) {
  x = 1;
  y = 1;
  for (int grade : {3, 7, 8})
    for (int t : {1, 2, 3, 4, 8}) {
      // Indexed by rule 1 to 5, with slot 0 unused. The two range checks on kind must stay ahead
      // of the increment, or a bad result would write outside the array.
      int counts[6] = {};
      for (int seed = 1; seed <= 500; ++seed) {
        rng_seed(seed);
        mark_board();
        // Type 6 returns the rule it drew, and the board is then checked against that rule.
        int kind = generate(grade, t, 6);
        ASSERT_GE(kind, 1);
        ASSERT_LE(kind, 5);
        ++counts[kind];
        expect_board(kind, grade, t, x, y);
      }
      // 500 boards over 5 rules give 100 each on average; the wide tolerance leaves room for the
      // spread of random draws.
      for (int kind = 1; kind <= 5; ++kind) EXPECT_NEAR(counts[kind], 100, 35) << kind;
    }
}

}  // namespace
