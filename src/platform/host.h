// What a host (desktop, headless, browser, the null host of the tests)
// implements behind the platform interface, and the helpers the hosts share.
//
// All calls come from the game's one thread. A host delivers every key event
// through plat_key_event (or plat_deliver_key for a raw byte) inside the call
// during which it arrives, never later, so that no press falls between two
// calls. Who asks to close: the host, when the user closes its window or
// page or its script has ended (plat_request_quit); the platform itself on
// SIGINT, SIGTERM and SIGHUP. After that the next present, delay or
// wait_event throws plat_quit before reaching the host, and plat_getch
// returns -1; a host call that is blocking returns soon (within about 20 ms).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

struct host {
  virtual ~host() = default;
  host() = default;
  host(const host&) = delete;
  host& operator=(const host&) = delete;

  // Opens the 320 x 200 display (mode 19) and starts the 70 Hz schedule.
  // False, with one line on standard error saying why, when it cannot.
  // Called again after close_display it opens the display again.
  virtual bool open_display() = 0;
  // Closes the display (mode 3). Harmless when it is not open.
  virtual void close_display() = 0;
  // Takes a copy of the frame (64000 palette indices of the default VGA
  // palette) and returns once it is shown at its slot of the fixed 70 Hz
  // schedule: slot k at the schedule's origin + k / 70 s, the slot after the
  // last frame's, or, when that has passed, the first slot still ahead (no
  // burst to catch up). Blocks at most one frame period, except while the
  // host stands the game still (a window without the focus).
  virtual void present(const uint8_t* frame) = 0;
  // Returns once ms milliseconds of the host's clock have passed (at once
  // for ms <= 0), delivering key events as they arrive.
  virtual void delay(int ms) = 0;
  // Returns once at least one key event has been delivered, or once none is
  // coming soon: the desktop after 50 ms without one, the headless host when
  // its clock has moved on to the script's next event.
  virtual void wait_event() = 0;
  // Returns once the character queue holds something or closing has been
  // asked for; it may block for as long as no key comes.
  virtual void wait_char() = 0;
  // The score store, as plat_load_scores and plat_save_scores describe it;
  // the score file unless the host keeps the scores elsewhere.
  virtual score_status load_scores(uint8_t* data, size_t cap, size_t* size);
  virtual bool save_scores(size_t cap, score_update update);
  // Called once after the game has ended and closed the display. Returns
  // the exit status the host's own work calls for (0 when it all went
  // well), having said on standard error what failed.
  virtual int finish() { return 0; }
  // Called instead of finish when the program is about to end at once from
  // inside a call (its display connection broke), after the game's
  // emergency save: keeps what must outlive the program. Must not call the
  // platform.
  virtual void abandon() {}
};

// The host that the platform functions forward to.
void plat_use_host(host* h);

// One key event as a host sees it (a press, a repeat or a release of the PC
// key with set-1 make code `make`, typing character `ch`), routed as the
// game expects: while a key sink is installed, the make code on a press and
// make + 128 on a release; otherwise a press gives its character to the
// console input, or 0 and then the make code for a key that types none
// (ch -1), or nothing (ch key_types_nothing), and a release gives nothing.
// make 0 (a key the PC did not have) never reaches the sink. True when
// anything was delivered.
bool plat_key_event(uint8_t make, bool pressed, int ch);
// The character of a key that gives the console input nothing: a modifier,
// or a key whose character the host delivers as text of its own.
constexpr int key_types_nothing = -2;

// A raw byte for the installed key sink, if any (a script's `code`).
void plat_deliver_key(uint8_t code);
// A character for the console input (used while no key sink is installed).
void plat_push_char(int c);
bool plat_has_char();

// Asks the program to close: the next blocking call throws plat_quit.
void plat_request_quit();
// Throws plat_quit if closing has been asked for.
void plat_check_quit();
// SIGINT, SIGTERM and SIGHUP ask the program to close; SIGPIPE and SIGXFSZ
// are ignored, so that writes fail instead.
void plat_install_signal_handlers();

// Runs the game's emergency save, if it registered one, then the running
// host's abandon.
void plat_emergency_save();

// The seed given on the command line (otherwise the clock is used).
void plat_set_seed(uint32_t seed);
// The seed a script names (nullopt: none), used when the command line gave none.
void plat_set_script_seed(std::optional<uint32_t> seed);

// Sees every key event a host hands to plat_key_event, before it is routed,
// and every raw byte it hands to plat_deliver_key.
struct key_observer {
  void (*event)(void* context, uint8_t make, bool pressed, int ch) = nullptr;
  void (*raw)(void* context, uint8_t code) = nullptr;
  void* context = nullptr;
};
// Installs the observer (one of empty members removes it).
void plat_set_key_observer(const key_observer& observer);

// The game's state as JSON text ("{}" when the game registered nothing).
std::string plat_state_json();

// Forgets a request to close, the key sink and pending characters (tests
// that run several programs in one process).
void plat_reset();
