// Routes what hosts deliver: key events to the key sink or the character
// queue, and the request to close.
#include "platform/router.h"

#include <atomic>
#include <deque>

#include "platform/pc/scancodes.h"
#include "platform/platform.h"

static key_sink sink = nullptr;
static std::deque<int> chars;
static bool quit_asked = false;
// Set by a signal handler, or on Windows by the console's control thread:
// a lock-free atomic is safe in both.
static std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);
static key_observer observer;

bool plat_quit_requested() { return quit_asked || signalled.load(); }
void plat_request_quit() { quit_asked = true; }
void plat_note_signal() { signalled.store(true); }
void plat_check_quit() {
  if (plat_quit_requested()) throw plat_quit{};
}

void plat_set_key_sink(key_sink s) {
  sink = s;
  // Characters queued before the sink came would otherwise be read as fresh input once it is
  // removed.
  if (s != nullptr) chars.clear();
}
key_sink plat_get_key_sink() { return sink; }

void plat_deliver_key(uint8_t code) {
  if (observer.raw != nullptr) observer.raw(observer.context, code);
  if (sink != nullptr && code != 0) sink(code);
}

void plat_set_key_observer(const key_observer& o) { observer = o; }

bool plat_key_event(uint8_t make, bool pressed, int ch) {
  if (observer.event != nullptr) observer.event(observer.context, make, pressed, ch);
  if (sink != nullptr) {
    if (make == 0) return false;
    sink(pressed ? make : static_cast<uint8_t>(make + sc_release));
    return true;
  }
  if (!pressed || ch == key_types_nothing) return false;
  if (ch >= 0) {
    chars.push_back(ch);
  } else {
    if (make == 0) return false;
    // Two entries, so the reader must pop twice: make 59 queues 0, then 59.
    chars.push_back(0);
    chars.push_back(make);
  }
  return true;
}

void plat_push_char(int c) { chars.push_back(c); }
bool plat_has_char() { return !chars.empty(); }
// Calling front() on an empty deque is undefined, hence plat_has_char must be true first.
int plat_pop_char() {
  int c = chars.front();
  chars.pop_front();
  return c;
}

void router_reset() {
  sink = nullptr;
  chars.clear();
  quit_asked = false;
  signalled.store(false);
  observer = key_observer{};
}
