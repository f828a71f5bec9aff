// What the page asks of the running program at its next chance: to store
// the Hall of Fame, to say its state, to close.
import { wake } from './queue.js';
import { Gulp, program, testMode } from './state.js';

let storeAsked = false;
let stateAsked = false;
const stateWaiters = [];

// The game stores the Hall of Fame at its next chance (at once unless a
// name is being typed): the program runs inside wake() until it waits again.
export function askStore() {
  if (!program.running || testMode) return;
  storeAsked = true;
  wake();
}

export function askQuit() {
  if (!program.running || Gulp.quitAsked) return;
  Gulp.quitAsked = true;
  wake(); // the program runs on to its end now, before the page goes
}

// The game's state as the headless host's `state` prints it (a test hook).
export function askState() {
  if (!program.running) return Promise.reject(new Error('the program is not running'));
  return new Promise((resolve) => {
    stateWaiters.push(resolve);
    stateAsked = true;
    wake();
  });
}

export function takeStoreAsked() {
  const asked = storeAsked;
  storeAsked = false;
  return asked;
}

export function takeStateAsked() {
  const asked = stateAsked;
  stateAsked = false;
  return asked;
}

// A state line from the program: an answer to askState, else a test
// script's line.
export function stateLine(line) {
  if (stateWaiters.length) stateWaiters.shift()(line);
  else window.gulpniksStates.push(line);
}
