/*
 * Runs the game without devices: each wait takes one entry from its queue, and an empty queue or
 * the last permitted frame asks the program to quit.
 */
#include "hosts/null/null_host.h"

#include <algorithm>

#include "platform/router.h"

bool null_host::open_display() { return display_open = true; }

void null_host::close_display() { display_open = false; }

void null_host::present(frame_view frame) {
  std::copy(frame.begin(), frame.end(), last_frame.begin());
  ++presents;
  // The count is already raised, so the hook sees 1 at the first frame.
  if (after_present) after_present(*this);
  if (presents >= max_presents) plat_request_quit();
}

void null_host::delay(int ms) { delayed_ms += ms; }

void null_host::wait_event() {
  if (keys.empty()) {
    plat_request_quit();
    return;
  }
  plat_deliver_key(keys.front());
  keys.pop_front();
}

void null_host::wait_char() {
  if (chars.empty()) {
    plat_request_quit();
    return;
  }
  plat_push_char(chars.front());
  chars.pop_front();
}
