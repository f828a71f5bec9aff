// The key events queued for the program, and its waits: the program sleeps
// until a time or the next event, whichever comes first.
import { Gulp } from './state.js';

const keys = [];
let pendingWake = null;
let wakeTimer = 0;

// Ends the program's wait now (it runs inside this call until it waits again).
export function wake() {
  if (wakeTimer) clearTimeout(wakeTimer);
  wakeTimer = 0;
  const w = pendingWake;
  pendingWake = null;
  if (w) w();
}

// A timer counts whole milliseconds and may end up to one early; a timer
// of less than 4 ms comes 4 ms late once timers are nested (each wait is
// started from the last one's callback). So the timer runs to the whole
// millisecond after the deadline, and what a timer leaves of the last
// millisecond passes in messages, which are not held back. Ending the wait
// earlier and passing more of it in messages costs the main thread a
// busy wait and shows nothing sooner.
const armChannel = new MessageChannel();
let armUntil = 0;
armChannel.port1.onmessage = () => {
  if (pendingWake) arm(armUntil);
};
// A short timer is started from a message's task, where no timer nests.
const timerChannel = new MessageChannel();
let timerUntil = 0;
timerChannel.port1.onmessage = () => {
  if (pendingWake) startTimer(timerUntil);
};
function startTimer(untilMs) {
  wakeTimer = setTimeout(() => {
    wakeTimer = 0;
    arm(untilMs);
  }, Math.ceil(untilMs - performance.now()));
}
function arm(untilMs) {
  const left = untilMs - performance.now();
  if (left <= 0) return wake();
  if (left >= 5) {
    startTimer(untilMs);
  } else if (left >= 1) {
    timerUntil = untilMs;
    timerChannel.port2.postMessage(0);
  } else {
    armUntil = untilMs;
    armChannel.port2.postMessage(0);
  }
}

export function wait(untilMs, w) {
  pendingWake = w;
  if (keys.length || Gulp.quitAsked) return wake();
  arm(untilMs);
}

// Returns to the browser for a moment only.
const yieldChannel = new MessageChannel();
let yieldWake = null;
yieldChannel.port1.onmessage = () => {
  const w = yieldWake;
  yieldWake = null;
  if (w) w();
};
export function yieldNow(w) {
  yieldWake = w;
  yieldChannel.port2.postMessage(0);
}

// Queues a key event: its make code, pressed or released, and the
// character it types (see keys.js).
export function push(make, pressed, ch) {
  keys.push(make | (pressed ? 256 : 0) | ((ch + 2) << 9));
  if (pendingWake) wake();
}

export function nextKey() {
  return keys.length ? keys.shift() : -1;
}

// A key of keys.js's gameKeys pressed (with its character) or released.
export function pushKey(key, pressed) {
  push(key[0], pressed, pressed ? key[1] : -1);
}
