/*
 * Stands in for the screen and the keyboard: frames are copied and counted, delays are only added
 * up, and each wait takes one entry from its queue. A wait on an empty queue asks the platform to
 * quit instead of blocking.
 */
#include "support/null_host.h"

#include <algorithm>

#include "platform/save_layer.h"
#include "platform/score_store.h"
#include "platform/wiring.h"

bool null_host::open_display() { return display_open = true; }

void null_host::close_display() { display_open = false; }

void null_host::present(frame_view frame) {
  std::copy(frame.begin(), frame.end(), last_frame.begin());
  ++presents;
  // Runs after the copy and the count, so the hook finds this frame in last_frame, already counted
  // in presents.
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

null_host_scope::null_host_scope() {
  plat_reset();
  plat_use_host(&h);
  use_scores("hiscores.dat");
}

void null_host_scope::use_scores(const std::string& path) {
  plat_use_score_store(nullptr);
  store = std::make_unique<file_score_store>(system_score_fs(), score_save::store_config{path});
  plat_use_score_store(store.get());
}

null_host_scope::~null_host_scope() { plat_reset(); }
