// The desktop host's waits: until a deadline, handling events as they come,
// on a clock C that says the time, waits for an event (C::event) and sleeps
// (sdl_clock is SDL's; tests give their own).
#pragma once

#include <algorithm>
#include <chrono>

// Longest single wait: signals set the request to close asynchronously and
// are only seen between waits.
constexpr std::chrono::milliseconds wait_slice(20);

// One step of a wait from now towards wake: with events, a wait for one
// (handed to handle()) that ends 2 ms early, then a plain sleep for the
// rest; without, a sleep of at most a slice.
template <class C, class Handle>
void wait_step(const C& c, typename C::clock::time_point now, typename C::clock::time_point wake,
               bool events, Handle handle) {
  using std::chrono::milliseconds;
  auto left = std::chrono::duration_cast<milliseconds>(wake - now);
  if (!events) {
    c.sleep_until(std::min(wake, now + wait_slice));
  } else if (left.count() >= 3) {
    int ms = static_cast<int>(std::min(left - milliseconds(2), wait_slice).count());
    typename C::event e;
    if (c.wait_event(&e, ms) != 0) handle(e);
  } else {
    c.sleep_until(wake);
  }
}

// Calls poll() (which handles the events that have come) and then, until
// done() or the deadline, sleeps and polls again; with events (SDL is up),
// sleeps on the clock's event wait, handing the event it brings to handle().
// A sleep ends by next_wake() too, when the host has something of its own to
// do then. The event wait counts whole milliseconds and may oversleep by
// one: the last two are slept to the exact time, after which poll() looks
// at the events once more, so that none that came during the wait is left
// for the next.
template <class C, class Poll, class Handle, class Done, class Wake>
void wait_until(const C& c, typename C::clock::time_point deadline, bool events, Poll poll,
                Handle handle, Done done, Wake next_wake) {
  for (;;) {
    poll();
    if (done()) return;
    auto now = c.now();
    if (now >= deadline) return;
    auto wake = std::min(deadline, next_wake());
    wait_step(c, now, wake, events, handle);
  }
}

// A frame's wait, from the frame shown until the deadline: a plain sleep,
// then one look at the events at its end. What comes meanwhile is the next
// frame's in any case (the game sees it once control is back), and a sleep
// costs less than a wait for events that the window system must time out:
// under Wine that wait is a request to its server, which then keeps the
// time. A sleep ends by next_wake() too, which then polls; it is cut into
// slices, so that a signal is seen.
template <class C, class Poll, class Done, class Wake>
void wait_frame(const C& c, typename C::clock::time_point deadline, Poll poll, Done done,
                Wake next_wake) {
  while (!done()) {
    auto now = c.now();
    auto wake = std::min(deadline, next_wake());
    if (now >= wake) {
      if (wake >= deadline) break;
      poll();
      continue;
    }
    c.sleep_until(std::min(wake, now + wait_slice));
  }
  poll();
}
