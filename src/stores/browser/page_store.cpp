// The scores live in the page's storage: read as a file is (a short one as
// far as it goes), and saved over what is stored now, which another tab of
// the same page may have changed since, under the lock the tabs share.
#include "stores/browser/page_store.h"

#include <vector>

#include "os/browser/page.h"

namespace {

// Holds the lock of the page's stored scores, which the other tabs of the
// page take for their stores too, while it lives.
class scores_lock {
 public:
  scores_lock() { page_lock_scores(); }
  ~scores_lock() { page_unlock_scores(); }
  scores_lock(const scores_lock&) = delete;
  scores_lock& operator=(const scores_lock&) = delete;
};

class page_store : public score_store {
 public:
  score_status load(uint8_t* data, size_t cap, size_t* size) override {
    return page_load_scores(data, cap, size) != 0 ? score_status::read : score_status::missing;
  }

  bool save(size_t cap, score_update update) override {
    scores_lock lock;
    std::vector<uint8_t> now(cap), out(cap);
    size_t size = 0;
    score_status status = load(now.data(), cap, &size);
    size_t n = update(status, now.data(), size, out.data());
    if (n == 0) return true;  // nothing to change
    return page_save_scores(out.data(), n) != 0;
  }
};

}  // namespace

score_store& page_score_store() {
  static page_store store;
  return store;
}
