// The services a DOS PC gave the game, as one small interface: the display
// (video mode and retrace), the key source (keyboard interrupt), console
// character input, a millisecond delay, the clock and the score store. One
// host implements it per environment; the game never knows which one runs.
#pragma once

#include <cstddef>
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
// True once plat_open_display has succeeded in this run.
bool plat_display_opened();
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

// The grade the game starts at (3 to 8): the one the command line or the
// page's address gives, else a script's, else the one last chosen on this
// device, else 3.
int8_t plat_start_grade();
// The player has chosen this grade in the options: a host that remembers it
// for the device's next start keeps it (silently; a failure is one line on
// standard error, and the game goes on).
void plat_grade_chosen(int8_t grade);

// True once the program has been asked to close.
bool plat_quit_requested();
// The same after the host has looked at its waiting events for a request to
// close, for a wait outside the game's calls (a save waiting for a lock).
bool plat_close_asked_now();

// Frames presented since the program started.
uint32_t plat_frames();

// The game's "save now", for a host that must end the program at once (its
// display connection broke: the host calls it, then exits with status 1) or
// that may be ended unseen (a hidden web page: the game then goes on). It
// runs inside one of the game's calls into the platform, so it sees the
// game's state as it was at that call; it calls the platform only to save.
using emergency_save = void (*)();
void plat_set_emergency_save(emergency_save save);

// Describes the game's state as one JSON object (the headless `state`).
using state_source = std::string (*)();
void plat_set_state_source(state_source source);

// Gives the frame in words, a line of the screen a line (the text that
// stands in it, the highlighted menu item marked); sets *changed when that
// differs from the last call's.
using screen_text_source = std::string (*)(bool* changed);
void plat_set_screen_text_source(screen_text_source source);

// The score store: the bytes of the Hall of Fame between runs, kept by the
// store the program chose (score_store.h): the score file of the desktop
// and headless programs, the page's storage, or memory.

// Gives the stored scores back the right to be written, if this user's
// store lost it, so that the save at quit can write them. Silent; a store
// that holds nothing yet, or that the program only reads, is left as it is.
void plat_make_scores_writable();

enum class score_status {
  missing,   // nothing is stored yet: nothing was read and nothing printed
  read,      // the stored bytes were read
  unusable,  // something is stored but cannot be read: one line on standard
             // error has said that the scores will not be saved
};

// Reads the stored scores' first cap bytes (any further bytes are not read)
// into data and their count into *size (0 unless read). Never waits.
score_status plat_load_scores(uint8_t* data, size_t cap, size_t* size);

// Given the stored scores as they are now (missing, or read: their first cap
// bytes), puts the bytes to save into out (room for cap bytes) and returns
// how many; 0 when the stored bytes need no change (nothing is written then).
using score_update = size_t (*)(score_status now, const uint8_t* data, size_t size, uint8_t* out);

// Saves the scores: reads what is stored now (which another game may have
// saved since), calls update once and stores what update returned. Games
// saving to the same store at once take turns. True once the new bytes are
// kept. False after one line on standard error saying why: then what was
// stored is as it was; update may or may not have been called. Stored bytes
// that are unusable now are never written over.
bool plat_save_scores(size_t cap, score_update update);
