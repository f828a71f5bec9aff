// Forwards the platform interface to the running host and keeps what all
// hosts share: the key sink, the character queue and the request to close.
#ifndef _WIN32
#include <signal.h>
#endif

#include <csignal>
#include <ctime>
#include <deque>

#include "platform/host.h"
#include "platform/scancodes.h"
#include "platform/score_file.h"
#ifdef _WIN32
#include "platform/windows/console.h"
#endif

static host* current = nullptr;
static key_sink sink = nullptr;
static std::deque<int> chars;
static bool quit_asked = false;
static volatile std::sig_atomic_t signalled = 0;
static bool seed_given = false;
static uint32_t seed_value = 0;
static std::optional<uint32_t> script_seed;
static key_observer observer;
static state_source state_fn = nullptr;
static emergency_save save_fn = nullptr;
static uint32_t frames_shown = 0;
static bool display_opened = false;

void plat_use_host(host* h) { current = h; }

bool plat_quit_requested() { return quit_asked || signalled != 0; }
void plat_request_quit() { quit_asked = true; }
void plat_check_quit() {
  if (plat_quit_requested()) throw plat_quit{};
}

static void on_signal(int) { signalled = 1; }

#ifdef _WIN32
// The C runtime's signals, which the console's Ctrl+C and close reach
// through its handler; Windows has no SIGPIPE or SIGXFSZ to ignore.
void plat_install_signal_handlers() {
  for (int sig : {SIGINT, SIGTERM}) std::signal(sig, on_signal);
  win_watch_console();
}
#else
void plat_install_signal_handlers() {
  // Without SA_RESTART, so that a blocking call returns (EINTR) and the
  // request to close is seen.
  struct sigaction quit_action = {};
  quit_action.sa_handler = on_signal;
  sigemptyset(&quit_action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &quit_action, nullptr);
  // A closed output pipe and a file size limit become failed writes that
  // the caller handles, instead of ending the program unsaved.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int sig : {SIGPIPE, SIGXFSZ}) sigaction(sig, &ignore, nullptr);
}
#endif

bool plat_open_display() {
  if (!current->open_display()) return false;
  display_opened = true;
  return true;
}
bool plat_display_opened() { return display_opened; }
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
    chars.push_back(0);
    chars.push_back(make);
  }
  return true;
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

void plat_set_script_seed(std::optional<uint32_t> seed) { script_seed = seed; }

uint32_t plat_seed() {
  if (seed_given) return seed_value;
  if (script_seed) return *script_seed;
  // The clock's seconds, of which the low 16 bits seed the generator.
  return static_cast<uint32_t>(std::time(nullptr)) & 0xffffu;
}

void plat_set_emergency_save(emergency_save save) { save_fn = save; }
void plat_emergency_save() {
  if (save_fn != nullptr) save_fn();
  if (current != nullptr) current->abandon();
}

void plat_set_state_source(state_source source) { state_fn = source; }
std::string plat_state_json() { return state_fn != nullptr ? state_fn() : "{}"; }

void plat_reset() {
  quit_asked = false;
  signalled = 0;
  sink = nullptr;
  chars.clear();
}

score_status host::load_scores(uint8_t* data, size_t cap, size_t* size) {
  score_status status = file_load_scores(data, cap, size);
  // Said now rather than only at quit, after a whole game.
  if (status != score_status::unusable) file_say_if_unsaveable();
  return status;
}
bool host::save_scores(size_t cap, score_update update) { return file_save_scores(cap, update); }

score_status plat_load_scores(uint8_t* data, size_t cap, size_t* size) {
  return current != nullptr ? current->load_scores(data, cap, size)
                            : file_load_scores(data, cap, size);
}
bool plat_save_scores(size_t cap, score_update update) {
  return current != nullptr ? current->save_scores(cap, update) : file_save_scores(cap, update);
}
