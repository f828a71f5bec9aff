// What the page's parts share: the query, test mode, the page's elements
// that several parts use, and the object Gulp that the program
// (gulpniks.js) calls in through, whose flags it reads.
export const params = new URLSearchParams(location.search);
// A test run: the program plays the query's script on its own clock and
// the page's inputs are not used.
export const testMode = params.has('script');

export const gameEl = document.getElementById('game');
// What fullscreen shows: the game and the line of a store that failed.
export const stageEl = document.getElementById('stage');
export const screenEl = document.getElementById('screen');
export const canvas = document.getElementById('canvas');
export const ctx = canvas.getContext('2d', { alpha: false });
// The field that has the focus while the game does, and takes the name.
export const typingField = document.getElementById('typing');

// The program's screen.
export const W = 320;
export const H = 200;

export const Gulp = (window.Gulp = {
  quitAsked: false,
  paused: false, // the game stands still (see pause.js)
  typing: false, // a name is being typed (see name.js)
  scriptBytes: null,
  firstFrameAt: 0,
  recording: '', // the session so far, as a script the headless game replays
  clockStep: 0, // the step of performance.now in ms, once measured (clock.js)
});

// True from the program's start to its end.
export const program = { running: false };

// Setup that the first frame need not wait for runs once it is painted.
const laterSetup = [];
let framePainted = false;
export function afterFirstFrame(fn) {
  if (framePainted) setTimeout(fn);
  else laterSetup.push(fn);
}
// Called with the first lit frame, or with a message shown in its place.
export function firstFramePainted() {
  if (framePainted) return;
  framePainted = true;
  setTimeout(() => laterSetup.splice(0).forEach((f) => f()));
}
