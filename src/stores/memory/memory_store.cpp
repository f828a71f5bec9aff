/*
 * Keeps the scores in the object's own memory. Loading reports them missing until a save has
 * stored something, and cuts them to cap bytes if they are longer.
 */
#include "stores/memory/memory_store.h"

#include <algorithm>

score_status memory_store::load(uint8_t* data, size_t cap, size_t* size) {
  *size = 0;
  if (!stored_) return score_status::missing;
  *size = std::min(cap, bytes_.size());
  std::copy_n(bytes_.begin(), *size, data);
  return score_status::read;
}

bool memory_store::save(size_t cap, score_update update) {
  std::vector<uint8_t> now(cap), out(cap);
  size_t size = 0;
  score_status status = load(now.data(), cap, &size);
  size_t n = update(status, now.data(), size, out.data());
  if (n == 0) return true;  // nothing to change
  // The update must return at most cap, the size of out.
  bytes_.assign(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
  stored_ = true;
  return true;
}
