// The game's invariants, read from its globals: the player's cell, lives and
// score, every filled cell against the rule of the level, the enemy and
// safety grid records, the screen and the Hall of Fame tables.
#include "invariants.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "enemies/safety.h"
#include "enemies/skarbit.h"
#include "game/game_kinds.h"
#include "game/state.h"
#include "halloffame/scores.h"
#include "puzzle/board.h"
#include "shell/shell.h"

namespace {

constexpr int last_screen = 5;
constexpr int max_lives = 3;
constexpr int points_per_entry = 50;
// Five characters are enough for "12+34", and so few digits cannot overflow the long that digits()
// builds from them.
constexpr int max_text = 5;
constexpr int entry_frames = 180;  // an enemy enters on this frame of its announcement
constexpr int meal_frames = 50;
constexpr int box_life = 820;
// Exclusive limits for the boxes' spawn timers: with 180 a timer may be 0..179.
constexpr int box1_threshold = 180;
constexpr int box2_threshold = 270;

// The format may use only %ld, since each argument arrives as a long; text is joined on by the
// caller. Output past 159 characters is cut off.
std::string fmt(const char* f, long a, long b = 0, long c = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

bool in(long v, long lo, long hi) { return v >= lo && v <= hi; }

// A cell's text: a number, or a sum or difference of two numbers.
struct entry {
  bool ok = false;
  char op = 0;  // 0, '+' or '-'
  long a = 0, b = 0;
  long value() const { return op == '+' ? a + b : op == '-' ? a - b : a; }
};

// Needs at least one digit, else it returns false with p and *v untouched. On success p stands on
// the first character that is no digit, and the caller decides whether that may follow.
bool digits(const char*& p, long* v) {
  if (*p < '0' || *p > '9') return false;
  *v = 0;
  while (*p >= '0' && *p <= '9') *v = *v * 10 + (*p++ - '0');
  return true;
}

// "12-5" gives a = 12, op = '-', b = 5 and a value of 7. ok is set only when the text ends right
// after the last number, so "12-", "3+4+1" and "" come back with ok false.
entry parse_text(const cell& c) {
  entry e;
  size_t len = strnlen(c.text, sizeof c.text);
  if (len == sizeof c.text || len > max_text) return e;  // no terminating zero in reach
  const char* p = c.text;
  if (!digits(p, &e.a)) return e;
  if (*p == '+' || *p == '-') {
    e.op = *p++;
    if (!digits(p, &e.b)) return e;
  }
  e.ok = *p == '\0';
  return e;
}

// The rule the title names (1..5), 0 for none yet, -1 for a title unknown.
int rule_of_title(long* title_number) {
  if (rule_title[0] == '\0') return 0;
  for (int kind = 1; kind <= rule_count; ++kind) {
    std::string_view title = game_kinds[kind].title;
    // A title is matched on its text before "%d". Without a "%d", find() gives npos, substr()
    // takes the whole title and *title_number stays -1. A number must run to the end of
    // rule_title, else the result is -1 without a look at later kinds.
    size_t number_at = title.find("%d");
    std::string_view prefix = title.substr(0, number_at);
    if (std::strncmp(rule_title, prefix.data(), prefix.size()) != 0) continue;
    *title_number = -1;
    if (number_at != std::string_view::npos) {
      const char* p = rule_title + prefix.size();
      if (!digits(p, title_number) || *p != '\0') return -1;
    }
    return kind;
  }
  return -1;
}

bool is_prime_shown(long n, long t) {
  static const long primes[8] = {2, 3, 5, 7, 11, 13, 17, 19};
  // The target, held to 3..8, is how many of the primes are in play: t = 1 allows 2, 3 and 5, t =
  // 5 allows 2 to 11, and t = 20 allows all eight.
  long m = t < 3 ? 3 : t > 8 ? 8 : t;
  for (long i = 0; i < m; ++i)
    if (primes[i] == n) return true;
  return false;
}

bool is_composite_shown(long n) {
  for (long v : {4, 6, 8, 9, 10, 12})
    if (v == n) return true;
  return false;
}

// "" when the filled cell fits the rule. Only the bounds that do not depend
// on the grade are checked: the options may change it between games, while
// the last game's board is still there.
std::string check_cell(const cell& c, int kind, long t) {
  entry e = parse_text(c);
  if (!e.ok) return "text is no number or sum";
  long k = c.key, n = e.value();
  bool plain = e.op == 0;
  switch (kind) {
    // With target 5, "15" must have key 5 and "14" key 4.
    case game_multiples:
      if (!plain || n < 1) return "not a positive number";
      if (k == t) {
        return n % t == 0 ? "" : "right key on a number that is no multiple";
      }
      if (k != t - 1) return "key is neither target nor target - 1";
      return n % t != 0 ? "" : "wrong key on a multiple";
    // With target 12, "4" must have key 12 and "5" key -1. n >= 1 is settled first, so t % n
    // cannot divide by zero.
    case game_factors:
      if (!plain || n < 1) return "not a positive number";
      if (k == t) {
        return t % n == 0 ? "" : "right key on a number that does not divide";
      }
      if (k != -1) return "key is neither target nor -1";
      if (n < 2 || n >= t || t % n == 0) return "wrong number that divides or is out of range";
      return "";
    case game_primes:
      if (!plain) return "not a plain number";
      if (k == t) return is_prime_shown(n, t) ? "" : "right key on no prime in play";
      // For target 1, target - 1 would be 0, the key of an empty cell, so the wrong key is -1
      // there.
      if (k != (t == 1 ? -1 : t - 1)) return "key is neither target nor the wrong key";
      return is_composite_shown(n) ? "" : "wrong key on no composite of the list";
    // An equality cell has its own value as key, which equals the target just when the cell is
    // right. For inequality the unequal cells are the right ones: with target 7, "9-3" has key 7
    // and "3+4" has key 8.
    case game_equality:
    case game_inequality:
      if (plain || e.b < 1) return "not a sum or difference with a second operand of 1 or more";
      if (n < 1) return "expression below 1";
      if (kind == game_equality) return k == n ? "" : "key is not the expression's value";
      if (n == t) return k == t + 1 ? "" : "expression equal to target without key target + 1";
      return k == t ? "" : "expression unequal to target without key target";
  }
  return "unknown rule";
}

std::string check_board() {
  long title_number = -1;
  int kind = rule_of_title(&title_number);
  if (kind < 0) return std::string("rule_title \"") + rule_title + "\" names no rule";
  if (kind != game_primes && kind != 0 && title_number != target)
    return fmt("rule_title number %ld is not target %ld", title_number, target);
  for (int c = 0; c < board_cols; ++c)
    for (int r = 0; r < board_rows; ++r) {
      const cell& b = board[c][r];
      if (b.key == 0) continue;
      if (kind == 0) return fmt("cell (%ld, %ld) is filled before any game", c, r);
      std::string why = check_cell(b, kind, target);
      if (!why.empty()) {
        // One zero byte longer than the cell's text, so that a text without a terminating zero
        // still ends when it is printed.
        char text[sizeof b.text + 1] = {};
        std::memcpy(text, b.text, sizeof b.text);
        return fmt("cell (%ld, %ld) key %ld", c, r, b.key) + " text \"" + text + "\": " + why +
               " (" + rule_title + fmt(", grade %ld)", grade);
      }
    }
  return "";
}

std::string check_skarbit(const skarbit_rec& s, int i) {
  std::string who = fmt("skarbit%ld", i);
  // -1 and 6 (5 down) are the cells just off the board; one more is reached
  // by the step at the end of a meal taken there, the last step before the
  // record is retired.
  if (!in(s.col, -2, board_cols + 1) || !in(s.row, -2, board_rows + 1))
    return who + fmt(" at cell (%ld, %ld)", s.col, s.row);
  if (!in(s.xoff, -41, 41) || !in(s.yoff, -30, 30))
    return who + fmt(" offset (%ld, %ld)", s.xoff, s.yoff);
  if (!in(s.kind, 0, 5)) return who + fmt(" kind %ld", s.kind);
  if (!in(s.dir, 0, 4)) return who + fmt(" dir %ld", s.dir);
  // The upper ends differ: spawn_timer stays below entry_frames, at most 179, while eat_timer may
  // equal meal_frames.
  if (!in(s.spawn_timer, 0, entry_frames - 1)) return who + fmt(" spawn_timer %ld", s.spawn_timer);
  if (!in(s.state, 0, 2)) return who + fmt(" state %ld", s.state);
  if (!in(s.eat_timer, 0, meal_frames)) return who + fmt(" eat_timer %ld", s.eat_timer);
  if (!in(s.chaser, 0, 1)) return who + fmt(" chaser %ld", s.chaser);
  return "";
}

std::string check_box(const box_rec& b, int i, int threshold) {
  std::string who = fmt("box%ld", i);
  if (!in(b.col, 0, board_cols - 1) || !in(b.row, 0, board_rows - 1))
    return who + fmt(" at cell (%ld, %ld)", b.col, b.row);
  if (!in(b.life, 0, box_life)) return who + fmt(" life %ld", b.life);
  if (!in(b.spawn_timer, 0, threshold - 1)) return who + fmt(" spawn_timer %ld", b.spawn_timer);
  return "";
}

// Games and ranks count from 1, so index 0 is not looked at. Equal scores on neighbouring ranks
// pass.
std::string check_tables() {
  for (int g = 1; g <= game_count; ++g)
    for (int r = 1; r <= 10; ++r) {
      if (strnlen(hs_names[g][r], name_size) == name_size)
        return fmt("hs_names[%ld][%ld] has no terminating zero", g, r);
      if (r > 1 && hs_scores[g][r] > hs_scores[g][r - 1])
        return fmt("Hall of Fame %ld: rank %ld scores %ld, above the rank before", g, r,
                   hs_scores[g][r]);
    }
  return "";
}

}  // namespace

std::string check_invariants() {
  if (!in(screen, 0, last_screen)) return fmt("screen %ld", screen);
  // (-2, -2) is the one place off the board that passes; -2 in a single coordinate is reported.
  bool parked_off = x == -2 && y == -2;
  if (!parked_off && !(in(x, 0, board_cols - 1) && in(y, 0, board_rows - 1)))
    return fmt("player at (%ld, %ld)", x, y);
  if (!in(lives, 0, max_lives)) return fmt("lives %ld", lives);
  if (score < 0 || score % points_per_entry != 0) return fmt("score %ld", score);
  std::string why = check_board();
  const skarbit_rec* recs[3] = {&skarbit1, &skarbit2, &skarbit3};
  // Each further check runs only while why is empty, so a later one cannot overwrite the first
  // finding.
  for (int i = 0; i < 3 && why.empty(); ++i) why = check_skarbit(*recs[i], i + 1);
  if (why.empty()) why = check_box(box1, 1, box1_threshold);
  if (why.empty()) why = check_box(box2, 2, box2_threshold);
  if (why.empty()) why = check_tables();
  return why;
}

std::string check_saved_scores(const std::string& bytes) {
  // Must come before the loop, which reads at fixed offsets without looking at the size.
  if (bytes.size() != score_file_size) return fmt("the saved file has %ld bytes", bytes.size());
  const int record = name_size + 4;
  for (int i = 0; i < 60; ++i) {
    // Ten ranks of one game follow each other: record 10 is game 2 rank 1, record 59 is game 6
    // rank 10.
    int g = 1 + i / 10, r = 1 + i % 10;
    const char* rec = bytes.data() + i * record;
    // Names are compared up to and including the terminating zero; what follows it in the field
    // may differ. This counts on the table's names being terminated, which check_tables() checks.
    if (std::memcmp(rec, hs_names[g][r], strnlen(hs_names[g][r], name_size)) != 0 ||
        rec[strnlen(hs_names[g][r], name_size)] != '\0')
      return fmt("the saved name of game %ld rank %ld differs from the table", g, r);
    uint32_t v = 0;
    // Low byte first: 44, 1, 0, 0 give 44 + 256 = 300. The cast to uint8_t keeps a byte of 128 or
    // more from spreading its sign over the higher bits where char is signed.
    for (int b = 0; b < 4; ++b)
      v |= static_cast<uint32_t>(static_cast<uint8_t>(rec[name_size + b])) << (8 * b);
    if (static_cast<int32_t>(v) != hs_scores[g][r])
      return fmt("the saved score of game %ld rank %ld is %ld", g, r, static_cast<int32_t>(v));
  }
  return "";
}
