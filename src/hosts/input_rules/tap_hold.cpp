#include "hosts/input_rules/tap_hold.h"

bool tap_hold::event(uint8_t make, bool pressed, int ch) {
  if (pressed) {
    release_all();
    // A repeat is no new press: a key held past a look stays seen.
    if (make != 0 && !down_[make]) {
      down_[make] = true;
      unseen_[make] = raw_();
    }
    return deliver_(make, true, ch);
  }
  bool keep = unseen_[make] && held_count_ < held_.size();
  down_[make] = false;
  unseen_[make] = false;
  if (!keep) return deliver_(make, false, ch);
  held_[held_count_++] = make;
  return false;
}

int tap_hold::release_all() {
  // Taken out first: a delivery must not see the list half emptied.
  std::array<uint8_t, 256> out = held_;
  std::size_t n = held_count_;
  held_count_ = 0;
  int delivered = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (deliver_(out[i], false, -1)) ++delivered;
  return delivered;
}
