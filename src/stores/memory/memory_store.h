// A score store in memory, for the program's lifetime: nothing is stored at
// first, and each save keeps its bytes for the loads after it. The page's
// test mode keeps its scores here, apart from the player's own.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/score_store.h"

class memory_store : public score_store {
 public:
  score_status load(uint8_t* data, size_t cap, size_t* size) override;
  bool save(size_t cap, score_update update) override;

 private:
  bool stored_ = false;
  std::vector<uint8_t> bytes_;
};
