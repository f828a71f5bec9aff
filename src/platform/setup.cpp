// The seed, the start grade, the game's state as text and the frame in
// words, and the reset.
#include "platform/setup.h"

#include <ctime>
#include <initializer_list>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/router.h"
#include "platform/score_store.h"

static bool seed_given = false;
static uint32_t seed_value = 0;
static std::optional<uint32_t> script_seed;

static std::optional<int8_t> given_grade;
static std::optional<int8_t> script_grade;
static std::optional<int8_t> remembered_grade;
static grade_keeper keep_grade = nullptr;

static state_source state_fn = nullptr;
static screen_text_source text_fn = nullptr;

void plat_set_seed(uint32_t seed) {
  seed_given = true;
  seed_value = seed;
}

void plat_set_script_seed(std::optional<uint32_t> seed) { script_seed = seed; }

uint32_t plat_seed() {
  if (seed_given) return seed_value;
  if (script_seed) return *script_seed;
  // The clock's seconds, of which the low 16 bits seed the generator.
  return static_cast<uint32_t>(std::time(nullptr)) & 0xffffu;
}

void plat_set_grade(int8_t grade) { given_grade = grade; }
void plat_set_script_grade(std::optional<int8_t> grade) { script_grade = grade; }
void plat_set_remembered_grade(std::optional<int8_t> grade) { remembered_grade = grade; }
void plat_set_grade_keeper(grade_keeper keeper) { keep_grade = keeper; }

int8_t plat_start_grade() {
  for (const auto& g : {given_grade, script_grade, remembered_grade})
    if (g && *g >= grade_lowest && *g <= grade_highest) return *g;
  return grade_lowest;
}

void plat_grade_chosen(int8_t grade) {
  if (keep_grade != nullptr) keep_grade(grade);
}

void plat_set_state_source(state_source source) { state_fn = source; }
std::string plat_state_json() { return state_fn != nullptr ? state_fn() : "{}"; }

void plat_set_screen_text_source(screen_text_source source) { text_fn = source; }
std::string plat_screen_text(bool* changed) {
  if (text_fn != nullptr) return text_fn(changed);
  *changed = false;
  return {};
}

void plat_reset() {
  router_reset();
  plat_use_host(nullptr);
  // The store belongs to whoever chose it, and may be gone once it is reset.
  plat_use_score_store(nullptr);
  plat_set_emergency_save(nullptr);
  plat_set_state_source(nullptr);
  plat_set_screen_text_source(nullptr);
  seed_given = false;
  seed_value = 0;
  script_seed.reset();
  given_grade.reset();
  script_grade.reset();
  remembered_grade.reset();
  keep_grade = nullptr;
}
