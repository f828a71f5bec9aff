// The seed, the game's state as text and the reset.
#include "platform/setup.h"

#include <ctime>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/router.h"

static bool seed_given = false;
static uint32_t seed_value = 0;
static std::optional<uint32_t> script_seed;

static state_source state_fn = nullptr;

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

void plat_set_state_source(state_source source) { state_fn = source; }
std::string plat_state_json() { return state_fn != nullptr ? state_fn() : "{}"; }

void plat_reset() {
  router_reset();
  plat_use_host(nullptr);
  plat_set_emergency_save(nullptr);
  plat_set_state_source(nullptr);
  seed_given = false;
  seed_value = 0;
  script_seed.reset();
}
