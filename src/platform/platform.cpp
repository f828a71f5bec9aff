// Forwards the platform interface to the running host and keeps what all
// hosts share: the key sink, the character queue and the request to close.
#include <csignal>
#include <ctime>
#include <deque>

#include "platform/host.h"

static host* current = nullptr;
static key_sink sink = nullptr;
static std::deque<int> chars;
static bool quit_asked = false;
static volatile std::sig_atomic_t signalled = 0;
static bool seed_given = false;
static uint32_t seed_value = 0;
static state_source state_fn = nullptr;
static emergency_save save_fn = nullptr;
static uint32_t frames_shown = 0;

void plat_use_host(host* h) { current = h; }

bool plat_quit_requested() { return quit_asked || signalled != 0; }
void plat_request_quit() { quit_asked = true; }
void plat_check_quit() {
  if (plat_quit_requested()) throw plat_quit{};
}

static void on_signal(int) { signalled = 1; }

void plat_install_signal_handlers() {
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
}

bool plat_open_display() { return current->open_display(); }
void plat_close_display() { current->close_display(); }

void plat_present(const uint8_t* frame) {
  plat_check_quit();
  ++frames_shown;  // counts the frame being shown, so `state` during it includes it
  current->present(frame);
}

uint32_t plat_frames() { return frames_shown; }

void plat_delay(int ms) {
  plat_check_quit();
  current->delay(ms);
}

void plat_wait_event() {
  plat_check_quit();
  current->wait_event();
}

void plat_set_key_sink(key_sink s) {
  sink = s;
  if (s != nullptr) chars.clear();
}
key_sink plat_get_key_sink() { return sink; }

void plat_deliver_key(uint8_t code) {
  if (sink != nullptr && code != 0) sink(code);
}

void plat_push_char(int c) { chars.push_back(c); }
bool plat_has_char() { return !chars.empty(); }

int plat_getch() {
  while (chars.empty()) {
    if (plat_quit_requested()) return -1;
    current->wait_char();
  }
  int c = chars.front();
  chars.pop_front();
  return c;
}

void plat_set_seed(uint32_t seed) {
  seed_given = true;
  seed_value = seed;
}

uint32_t plat_seed() {
  if (seed_given) return seed_value;
  // The clock's seconds, of which the low 16 bits seed the generator.
  return static_cast<uint32_t>(std::time(nullptr)) & 0xffffu;
}

void plat_set_emergency_save(emergency_save save) { save_fn = save; }
void plat_emergency_save() {
  if (save_fn != nullptr) save_fn();
}

void plat_set_state_source(state_source source) { state_fn = source; }
std::string plat_state_json() { return state_fn != nullptr ? state_fn() : "{}"; }

void plat_reset() {
  quit_asked = false;
  signalled = 0;
  sink = nullptr;
  chars.clear();
}
