/*
 * Turns the game's global variables into one JSON object. The score tables and the board cells are
 * first gathered into arrays, then set beside the single values, while small helpers turn each
 * enemy and box record into an object of its own. gulp_main() hands state_dump() to the platform
 * as its state source once the scores are loaded.
 */
#include "shell/state_dump.h"

#include <nlohmann/json.hpp>

#include "enemies/safety.h"
#include "enemies/skarbit.h"
#include "game/game_kinds.h"
#include "game/state.h"
#include "gfx/furniture.h"
#include "halloffame/scores.h"
#include "input/keyboard.h"
#include "puzzle/board.h"
#include "shell/shell.h"

using nlohmann::json;

namespace {

// A list whose parts are each a string and a value is taken by the JSON library as an object, here
// keyed by the field names.
json skarbit_json(const skarbit_rec& s) {
  return {{"col", s.col},
          {"row", s.row},
          {"xoff", s.xoff},
          {"yoff", s.yoff},
          {"kind", s.kind},
          {"dir", s.dir},
          {"step_timer", s.step_timer},
          {"spawn_timer", s.spawn_timer},
          {"state", s.state},
          {"eat_timer", s.eat_timer},
          {"chaser", s.chaser}};
}

json box_json(const box_rec& b) {
  return {{"col", b.col}, {"row", b.row}, {"life", b.life}, {"spawn_timer", b.spawn_timer}};
}

// Text from the board or the score file, which may hold any bytes.
std::string text_of(const char* s, size_t max) { return std::string(s, strnlen(s, max)); }

}  // namespace

std::string state_dump() {
  json hs = json::array();
  // Games and places count from 1 here but from 0 in the JSON: tenth place of game 1 is hs[0][9].
  for (int g = 1; g <= game_count; ++g) {
    json table = json::array();
    for (int r = 1; r <= 10; ++r)
      table.push_back({{"name", text_of(hs_names[g][r], name_size)}, {"score", hs_scores[g][r]}});
    hs.push_back(table);
  }
  // Goes column by column, so cell (c, r) lands at index c * 5 + r: (2, 3) is entry 13. Readers of
  // the JSON rely on this order.
  json cells = json::array();
  for (int c = 0; c < board_cols; ++c)
    for (int r = 0; r < board_rows; ++r)
      cells.push_back({{"key", board[c][r].key}, {"text", text_of(board[c][r].text, 6)}});

  // skarbits lists three objects rather than key and value pairs, so it becomes an array in the
  // order 1, 2, 3, while boxes becomes an object with named members.
  json j = {
      {"frame", plat_frames()},
      {"screen", screen},
      {"crt", crt},
      {"menu_cursor", menu_cursor},
      {"kbinpt", static_cast<int16_t>(kbinpt)},
      {"game_type", game_type},
      {"grade", grade},
      {"hs", hs},
      {"target", target},
      {"level", level},
      {"lives", lives},
      {"score", score},
      {"x", x},
      {"y", y},
      {"rule_title", text_of(rule_title, sizeof rule_title)},
      {"player_pose", player_pose},
      {"move_dx", move_dx},
      {"move_dy", move_dy},
      {"eat_count", eat_count},
      {"parked", parked},
      {"quit_choice", quit_choice},
      {"board", cells},
      {"saved_x", saved_x},
      {"saved_y", saved_y},
      {"skarbits", {skarbit_json(skarbit1), skarbit_json(skarbit2), skarbit_json(skarbit3)}},
      {"boxes", {{"box1", box_json(box1)}, {"box2", box_json(box2)}}},
      {"info_page", info_page},
      {"info_anim", info_anim},
      {"menu_anim", menu_anim},
  };
  // Bytes that are not UTF-8 (a damaged score file) are replaced, not fatal.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}
