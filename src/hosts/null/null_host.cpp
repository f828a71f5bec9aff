#include "support/null_host.h"

#include <algorithm>

#ifdef _WIN32
#include "platform/win_store/win_store.h"
#else
#include "platform/file_store/score_file.h"
#endif
#include "platform/wiring.h"

bool null_host::open_display() { return display_open = true; }

void null_host::close_display() { display_open = false; }

void null_host::present(frame_view frame) {
  std::copy(frame.begin(), frame.end(), last_frame.begin());
  ++presents;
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
#ifdef _WIN32
  plat_use_score_store(&win_score_store());
#else
  plat_use_score_store(&file_score_store());
#endif
}

null_host_scope::~null_host_scope() { plat_reset(); }
