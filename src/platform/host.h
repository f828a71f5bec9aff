// What a host (desktop, headless, browser, the null host of the tests)
// implements behind the platform interface.
//
// All calls come from the game's one thread. A host delivers every key event
// through the router (router.h: plat_key_event, or plat_deliver_key for a
// raw byte) inside the call during which it arrives, never later, so that no press falls between
// two calls. Who asks to close: the host, when the user closes its window or page or its script has
// ended (plat_request_quit); the platform itself on SIGINT, SIGTERM and SIGHUP. After that the next
// present, delay or wait_event throws plat_quit before reaching the host, and plat_getch returns
// -1; a host call that is blocking returns soon (within about 20 ms).
#pragma once

#include <cstdint>
#include <span>

#include "platform/pc/video.h"
#include "platform/platform.h"
#include "platform/router.h"

// One frame as a host receives it: frame_size palette indices.
using frame_view = std::span<const uint8_t, frame_size>;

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
  virtual void present(frame_view frame) = 0;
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
  // Looks at the events waiting, without handing any key to the game: a
  // request to close among them is noted (plat_request_quit) and the rest
  // stay for the game's next call. Called while the program waits outside
  // a frame (a save waiting for another game's lock), so that the window
  // stays answering and closing it ends the wait; a wait that goes on for
  // more than a moment is shown beside the game's picture (the window's
  // title), never in it, until the game's next call. Never blocks.
  virtual void look_for_close() {}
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

// The host that the platform functions forward to from now on. A new host
// starts a new run: no frame presented, no display opened yet.
void plat_use_host(host* h);

// Runs the game's emergency save, if it registered one, then the running
// host's abandon.
void plat_emergency_save();
