// The game's state as text, for a script's `state` and the page's tools.
#include "platform/platform.h"
#include "platform/wiring.h"

static state_source state_fn = nullptr;

void plat_set_state_source(state_source source) { state_fn = source; }
std::string plat_state_json() { return state_fn != nullptr ? state_fn() : "{}"; }
