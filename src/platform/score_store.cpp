// The score calls, forwarded to the store in use.
#include "platform/score_store.h"

#include <cstdio>

static score_store* current = nullptr;

void plat_use_score_store(score_store* store) { current = store; }

// A program that chose no store: a fault of its own, said rather than hidden.
static void say_no_store() { std::fputs("gulpniks: no score store is in use\n", stderr); }

void plat_make_scores_writable() {
  if (current != nullptr) current->make_writable();
}

score_status plat_load_scores(uint8_t* data, size_t cap, size_t* size) {
  *size = 0;
  if (current != nullptr) return current->load(data, cap, size);
  say_no_store();
  return score_status::unusable;
}

bool plat_save_scores(size_t cap, score_update update) {
  if (current != nullptr) return current->save(cap, update);
  say_no_store();
  return false;
}
