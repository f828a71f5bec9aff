/*
 * Writes the Hall of Fame into one string, as aligned text or as CSV, straight from hs_names and
 * hs_scores as they stand in memory. Both writers count games and ranks from 1, as the tables do,
 * and pass each name through shown_name; the CSV one then hands it to csv_field.
 */
#include "halloffame/score_text.h"

#include <cstdio>
#include <cstring>

#include "game/game_kinds.h"
#include "halloffame/scores.h"

namespace {

constexpr int ranks = 10;

// A table's name as it would be shown: up to its zero byte, bytes that a
// terminal or a spreadsheet would not show as text replaced by "?".
std::string shown_name(int game, int rank) {
  const char* name = hs_names[game][rank];
  size_t n = strnlen(name, name_size - 1);
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    out += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
  }
  return out;
}

std::string csv_field(std::string text) {
  // The empty test matters: text[0] would then be the zero byte, which strchr finds at the end of
  // its list, and an empty name would gain an apostrophe. The apostrophe goes in before the
  // quoting test, so =A,B ends up as "'=A,B".
  if (!text.empty() && std::strchr("=+-@", text[0]) != nullptr) text = "'" + text;
  if (text.find_first_of(",\"") == std::string::npos && text.find(' ') != 0 &&
      (text.empty() || text.back() != ' '))
    return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

std::string scores_as_text() {
  std::string out = "Gulpniks Tribute: Hall of Fame\n";
  char line[80];
  for (int g = 1; g <= game_count; ++g) {
    out += "\n";
    out += game_kinds[g].name;
    out += "\n";
    for (int r = 1; r <= ranks; ++r) {
      std::snprintf(line, sizeof line, "%2d  %-13s %11ld\n", r, shown_name(g, r).c_str(),
                    static_cast<long>(hs_scores[g][r]));
      out += line;
    }
  }
  return out;
}

std::string scores_as_csv() {
  std::string out = "game,rank,name,score\r\n";
  for (int g = 1; g <= game_count; ++g)
    for (int r = 1; r <= ranks; ++r)
      out += std::string(game_kinds[g].name) + "," + std::to_string(r) + "," +
             csv_field(shown_name(g, r)) + "," + std::to_string(hs_scores[g][r]) + "\r\n";
  return out;
}
