// The services a DOS PC gave the game, as one small interface: the display
// (video mode and retrace), the key source (keyboard interrupt), console
// character input, a millisecond delay and the clock. One host implements it
// per environment; the game never knows which one runs.
#pragma once

#include <cstdint>
#include <string>

// Receives every raw set-1 scan code while installed (the game's newint9).
using key_sink = void (*)(uint8_t code);

// Thrown by any blocking call once the program has been asked to close
// (window closed, SIGINT/SIGTERM, end of a script). main catches it and
// quits exactly as the "Quit" item does.
struct plat_quit {};

// Mode 19: open the 320 x 200 indexed display. False (with one line on
// standard error saying why) when it cannot be opened.
bool plat_open_display();
// Mode 3: close the display again.
void plat_close_display();

// Wait for the next slot of the fixed 70 Hz schedule and show the frame
// (64000 palette indices). Key events that happen meanwhile have reached
// the key sink or the character input when it returns.
void plat_present(const uint8_t* frame);

// Sleep (or, headless, advance the clock) for ms milliseconds, delivering
// key events as they happen.
void plat_delay(int ms);

// Wait until some input event has been delivered (or a short while has
// passed); used by loops that wait for kbinpt to change.
void plat_wait_event();

// Install (sink) or remove (nullptr) the game's key handler. While none is
// installed keys go to the character input instead.
void plat_set_key_sink(key_sink sink);
key_sink plat_get_key_sink();

// Console character input without echo, waiting for a key: ASCII for typed
// text, 13 Enter, 27 Escape, 8 Backspace, and 0 followed by the scan code for
// a key without a character. Returns -1 once the program is asked to close.
int plat_getch();

// The seed for the random generator: the --seed option, else the clock.
uint32_t plat_seed();

// True once the program has been asked to close.
bool plat_quit_requested();

// Frames presented since the program started.
uint32_t plat_frames();

// The game's "save now", for a host that must end the program at once (its
// display connection broke): the host calls it, then exits with status 1.
// It runs inside one of the game's calls into the platform, so it sees the
// game's state as it was at that call; it must not call the platform.
using emergency_save = void (*)();
void plat_set_emergency_save(emergency_save save);

// Describes the game's state as one JSON object (the headless `state`).
using state_source = std::string (*)();
void plat_set_state_source(state_source source);
