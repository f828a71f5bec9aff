// The game's state as text, for a script's `state` and the page's tools,
// and the frame in words, for a host that offers it to a screen reader.
#include "platform/platform.h"
#include "platform/wiring.h"

static state_source state_fn = nullptr;

void plat_set_state_source(state_source source) { state_fn = source; }
std::string plat_state_json() { return state_fn != nullptr ? state_fn() : "{}"; }

static screen_text_source text_fn = nullptr;

void plat_set_screen_text_source(screen_text_source source) { text_fn = source; }
std::string plat_screen_text(bool* changed) {
  if (text_fn != nullptr) return text_fn(changed);
  *changed = false;
  return {};
}
