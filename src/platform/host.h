// What a host (desktop, headless, later the browser) implements behind the
// platform interface, and the helpers the hosts share.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct host {
  virtual ~host() = default;
  virtual bool open_display() = 0;
  virtual void close_display() = 0;
  virtual void present(const uint8_t* frame) = 0;
  virtual void delay(int ms) = 0;
  // Blocks until at least one event was delivered or a short while passed.
  virtual void wait_event() = 0;
  // Blocks until the character queue holds something or quit was asked.
  virtual void wait_char() = 0;
  // Called once after the game has ended and closed the display. Returns
  // the exit status the host's own work calls for (0 when it all went
  // well), having said on standard error what failed.
  virtual int finish() { return 0; }
};

// The host that the platform functions forward to.
void plat_use_host(host* h);

// One key event as a host sees it (a press, a repeat or a release of the PC
// key with set-1 make code `make`, typing character `ch` or -1 for none),
// routed as the game expects: while a key sink is installed, the make code
// on a press and make + 128 on a release; otherwise a press gives its
// character to the console input, or 0 and then the make code for a key
// that types none, and a release gives nothing. make 0 (a key the PC did not
// have) never reaches the sink. True when anything was delivered.
bool plat_key_event(uint8_t make, bool pressed, int ch);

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

// The seed given on the command line (otherwise the clock is used).
void plat_set_seed(uint32_t seed);

// The game's state as JSON text ("{}" when the game registered nothing).
std::string plat_state_json();

// Forgets a request to close, the key sink and pending characters (tests
// that run several programs in one process).
void plat_reset();
