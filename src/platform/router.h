// What comes back up from a host: key events routed to the key sink or the
// console input, the character queue, the request to close and the key
// observer. All calls come from the game's one thread, but plat_note_signal,
// which a signal handler or another thread calls.
#pragma once

#include <cstdint>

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
// Takes the oldest character of the console input; only when there is one.
int plat_pop_char();

// Asks the program to close: the next blocking call throws plat_quit.
void plat_request_quit();
// The same from a signal handler or another thread (it only sets a
// lock-free atomic flag).
void plat_note_signal();
// Throws plat_quit if closing has been asked for.
void plat_check_quit();

// Sees every key event a host hands to plat_key_event, before it is routed,
// and every raw byte it hands to plat_deliver_key.
struct key_observer {
  void (*event)(void* context, uint8_t make, bool pressed, int ch) = nullptr;
  void (*raw)(void* context, uint8_t code) = nullptr;
  void* context = nullptr;
};
// Installs the observer (one of empty members removes it).
void plat_set_key_observer(const key_observer& observer);

// Forgets the key sink, the observer, pending characters and any request to
// close (part of plat_reset).
void router_reset();
