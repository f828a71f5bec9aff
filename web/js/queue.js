// The input events queued for the program, and its waits: the program sleeps
// until a time or the next event, whichever comes first. The program makes
// the game's key events of them (src/hosts/input_rules/page_input.h).
import { charOf, makeCodes } from './keys.js';
import { Gulp } from './state.js';

const events = [];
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
  if (events.length || Gulp.quitAsked) return wake();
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

// The kinds of event, numbered as the program's page.h numbers them
// (tests/platform/page_input_test.cpp holds the lines between the markers
// to it).
// page-event-kinds begin
const eventKinds = { key: 1, touch: 2, pad: 3, padGone: 4 };
// page-event-kinds end

function queue(event) {
  events.push(event);
  if (pendingWake) wake();
}

// Queues a key event: its make code, pressed or released, and the
// character it types (see keys.js).
export function push(make, pressed, ch) {
  queue([eventKinds.key, make, pressed ? 1 : 0, ch]);
}

// The press of the key of KeyboardEvent.code `code` whose key is named so too
// (Enter, Backspace), with the character it types.
export function pressKey(code) {
  push(makeCodes[code], true, charOf({ code, key: code }));
}

// An on-screen button (its number, see touch.js) pressed or let go.
export function pushTouch(button, pressed) {
  queue([eventKinds.touch, button, pressed ? 1 : 0]);
}

// A gamepad's state: the buttons pressed (bit i: button i of the standard
// mapping) and the left stick's axes.
export function pushPad(index, buttons, x, y) {
  queue([eventKinds.pad, index, buttons, x, y]);
}

export function pushPadGone(index) {
  queue([eventKinds.padGone, index]);
}

// The next event: its kind, then its fields; undefined when none is queued.
export function nextEvent() {
  return events.shift();
}
