#include "platform/frame_margin.h"

#include <algorithm>

frame_margin::time frame_margin::margin() const {
  return std::clamp(cost_ + cost_ / 2 + spare, least, most);
}

void frame_margin::measured(time cost, bool drew, bool late) {
  time was = margin();
  if (cost > cost_)
    cost_ = cost;
  else if (drew)
    cost_ -= (cost_ - cost) / 4;
  // A late frame: whether it cost more or the hand-back itself came late
  // (a busy machine), the margin that was must now be the least it covers.
  if (late) cost_ = std::max(cost_ + cost_ / 4 + spare, was);
  cost_ = std::min(cost_, most);
}
