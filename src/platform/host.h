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
};

// The host that the platform functions forward to.
void plat_use_host(host* h);

// A scan code from the keyboard: goes to the installed key sink, if any.
void plat_deliver_key(uint8_t code);
// A character for the console input (used while no key sink is installed).
void plat_push_char(int c);
bool plat_has_char();

// Asks the program to close: the next blocking call throws plat_quit.
void plat_request_quit();
// Throws plat_quit if closing has been asked for.
void plat_check_quit();
// SIGINT and SIGTERM ask the program to close.
void plat_install_signal_handlers();

// Runs the game's emergency save, if it registered one.
void plat_emergency_save();

// The seed given on the command line (otherwise the clock is used).
void plat_set_seed(uint32_t seed);

// The game's state as JSON text ("{}" when the game registered nothing).
std::string plat_state_json();

// Forgets a request to close, the key sink and pending characters (tests
// that run several programs in one process).
void plat_reset();
