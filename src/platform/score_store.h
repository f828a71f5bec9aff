// What a score store implements behind plat_load_scores, plat_save_scores
// and plat_make_scores_writable (platform.h), and choosing the one in use.
// Each program chooses its store at start-up beside its host: the score
// file (src/stores/posix/, src/stores/windows/), the page's storage
// (src/stores/browser/), or a store in memory (src/stores/memory/).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

struct score_store {
  virtual ~score_store() = default;
  score_store() = default;
  score_store(const score_store&) = delete;
  score_store& operator=(const score_store&) = delete;

  // As plat_load_scores.
  virtual score_status load(uint8_t* data, size_t cap, size_t* size) = 0;
  // As plat_save_scores.
  virtual bool save(size_t cap, score_update update) = 0;
  // As plat_make_scores_writable; nothing for a store that is always writable.
  virtual void make_writable() {}
};

// The store that the score calls reach from now on (nullptr: none; the
// calls then say so on standard error, load as unusable and save nothing).
void plat_use_score_store(score_store* store);
