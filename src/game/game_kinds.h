// The six games, by the number game_type holds for each. The first five are
// also the rule kinds generate returns; Challenge mixes those five.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr uint8_t game_multiples = 1;
constexpr uint8_t game_factors = 2;
constexpr uint8_t game_primes = 3;
constexpr uint8_t game_equality = 4;
constexpr uint8_t game_inequality = 5;
constexpr uint8_t game_challenge = 6;

constexpr int game_count = 6;  // games 1..6
constexpr int rule_count = 5;  // rules 1..5: every game but Challenge

struct game_kind {
  const char* name;   // in the menus and on the Hall of Fame table
  const char* title;  // the rule title, %d for target; none for Challenge
};

constexpr game_kind game_kinds[game_count + 1] = {{"", nullptr},
                                                  {"Multiples", "Multiples of %d"},
                                                  {"Factors", "Factors of %d"},
                                                  {"Primes", "Prime Numbers"},
                                                  {"Equality", "Equals %d"},
                                                  {"Inequality", "Not Equal to %d"},
                                                  {"Challenge", nullptr}};

constexpr bool is_game(int g) { return g >= 1 && g <= game_count; }
constexpr bool is_rule(int kind) { return kind >= 1 && kind <= rule_count; }

namespace game_menu_detail {

constexpr std::string_view line_break = "\n\r";

constexpr size_t text_size() {
  size_t n = 0;
  for (int g = 1; g <= game_count; ++g) n += std::string_view(game_kinds[g].name).size();
  return n + line_break.size() * (game_count - 1) + 1;
}

constexpr std::array<char, text_size()> text() {
  std::array<char, text_size()> out{};
  size_t at = 0;
  for (int g = 1; g <= game_count; ++g) {
    if (g > 1)
      for (char c : line_break) out[at++] = c;
    for (char c : std::string_view(game_kinds[g].name)) out[at++] = c;
  }
  return out;
}

}  // namespace game_menu_detail

// The menu items that offer the games, one name a line.
inline constexpr std::array<char, game_menu_detail::text_size()> game_menu_items =
    game_menu_detail::text();
