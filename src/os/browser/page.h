// The calls between the browser host and its page (web/js/gulp.js): each is a
// small piece of JavaScript defined in page.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

// The kinds of input event the page hands over (web/js/queue.js numbers
// them the same), with their fields.
enum page_event : int {
  page_event_none = 0,
  // A key: make code, pressed (0 or 1), character (-1 for a key that types
  // none, -2 for one that gives the console input nothing).
  page_event_key = 1,
  // An on-screen button: its number (touch_button), pressed.
  page_event_touch = 2,
  // A gamepad's state: its index, its buttons of the standard mapping (bit
  // i: button i pressed), the left stick's x and y (-1 to 1, y downwards).
  page_event_pad = 3,
  // A gamepad gone: its index.
  page_event_pad_gone = 4,
};

extern "C" {

// Milliseconds on the page's clock (performance.now).
double page_now();
// The step that clock moves in, as the page has measured it (0 until then).
double page_clock_step();
// Returns to the browser until the page's clock reaches until_ms, an input
// event arrives or closing is asked for, whichever comes first.
void page_wait(double until_ms);
// Returns to the browser for a moment (test mode, which never waits).
void page_yield();

// Paints 320 x 200 RGBA pixels into the canvas.
void page_paint(const uint8_t* rgba, int size);
// A present returns: the game has the keys that came until now. painted_ms
// is when its frame was painted (the page may keep it, for pacing figures).
void page_presented(double painted_ms);

// The next input event's kind (page_event), its fields in fields[0..3].
int page_next_event(double* fields);
// True once the page asks the program to close.
int page_quit_asked();
// True while the game must stand still: the page is hidden, or has been and
// the player has not yet pressed a key or tapped to play on.
int page_paused();
// True once for each time the page asks for the Hall of Fame to be stored
// now (it is being hidden, or the scores are being downloaded).
int page_store_asked();
// True once for each time the page asks for the game's state (page_state).
int page_state_asked();
// Tells the page whether typed text is wanted (no key sink installed).
void page_set_typing(int on);

// The Hall of Fame's bytes in the page's storage: up to cap of them into
// data (*size set). 1 when read, 0 when none are stored; storage that
// cannot be used holds none (the page says so, and shows each failed save).
int page_load_scores(uint8_t* data, size_t cap, size_t* size);
// Stores the bytes; 0 (said on the console, the bytes kept for Download
// scores) when the storage refuses them or the lock did not come in time.
int page_save_scores(const uint8_t* data, size_t size);
// Returns to the browser until this page holds the lock that every tab of
// the page takes around the read and write of a store, or until it has
// waited too long for it (the next save is then refused). Each call is
// followed by one page_unlock_scores.
void page_lock_scores();
void page_unlock_scores();

// Test mode: the script's bytes (malloc'ed, *size set), or nullptr.
uint8_t* page_script(size_t* size);
// A state line (test mode's script, or asked for), and a shot's PNG bytes.
void page_state(const char* line);
void page_shot(const char* file, const uint8_t* png, size_t size);

// Appends text to the recording of the session (the Download recording button's).
void page_record(const char* text);

// The frame in words has changed to text (the picture's text alternative).
void page_screen_text(const char* text);

// Keeps the grade chosen in the options for this browser's next start.
void page_keep_grade(int grade);

// The program has ended with this status.
void page_done(int status);
}
