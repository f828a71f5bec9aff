/*
 * Picks each frame's slot by number; a slot handed out stays pending until taken() records it, so
 * asking again first does not use one up.
 */
#include "platform/frame_schedule.h"

void frame_schedule::start(time t) {
  origin_ = t;
  started_ = true;
  slot_ = -1;
}

frame_schedule::time frame_schedule::next_slot(time now) {
  if (!started_) start(now);
  int64_t k = slot_ + 1;
  missed_ = false;
  if (slot_ < 0 || slot_time(k) <= now - catch_up_) {
    int64_t since = (now - origin_).count();
    // Just after start(now), since is 0 and this gives slot 1, one period ahead.
    int64_t first_ahead = since < 0 ? 0 : since / period.count() + 1;
    while (slot_time(first_ahead) <= now) ++first_ahead;
    missed_ = slot_ >= 0 && first_ahead > k;
    k = first_ahead;
  }
  pending_ = k;
  return slot_time(k);
}

frame_schedule::time frame_schedule::due_slot(time now) {
  int64_t k = slot_ + 1;
  // A slot exactly at now still counts as met.
  missed_ = slot_time(k) < now;
  // A slot that passed less than a clock step ago is still a frame's own.
  if (missed_)
    while (slot_time(k + 1) <= now - catch_up_) ++k;
  pending_ = k;
  return slot_time(k);
}
