// Hidden, the game stands still; it plays on at a key or a tap. The page
// may be ended unseen while hidden: the Hall of Fame is stored at once. The
// keys held then are let go, as another window taking the keyboard would.
// Shown again, the frame is as it was and a line over it says how to play
// on; that key or tap does nothing else.
import { askStore } from './asks.js';
import { wake } from './queue.js';
import { Gulp, H, W, ctx, program, testMode } from './state.js';

const pauseEl = document.getElementById('paused');
const releasers = []; // each lets go of the keys its part holds in the game
let pageHidden = false;
let pausedFrame = null;
const swallowedCodes = {}; // keys whose press ended the pause
let swallowClickUntil = 0;

// fn() lets go of the keys a part of the page holds, as the game stands still.
export function onStandStill(fn) {
  releasers.push(fn);
}

function standStill() {
  if (!program.running || testMode || pageHidden) return;
  pageHidden = true;
  if (!Gulp.paused) {
    Gulp.paused = true;
    pausedFrame = ctx.getImageData(0, 0, W, H);
    releasers.forEach((f) => f());
  }
  pauseEl.hidden = false;
  askStore();
}

function comeBack() {
  if (!pageHidden || document.visibilityState === 'hidden') return;
  pageHidden = false;
  // A browser may have dropped the canvas's pixels meanwhile.
  if (pausedFrame) ctx.putImageData(pausedFrame, 0, 0);
}

function playOn() {
  if (!Gulp.paused || pageHidden) return;
  Gulp.paused = false;
  pausedFrame = null;
  pauseEl.hidden = true;
  wake();
}

// True when the pause takes the key event: it plays on, or it is the
// release of the key that did.
export function pauseTakesKey(e, pressed) {
  if (Gulp.paused) {
    if (pressed) swallowedCodes[e.code] = true;
    e.preventDefault();
    if (pressed && !e.repeat) playOn();
    return true;
  }
  if (!pressed && swallowedCodes[e.code]) {
    delete swallowedCodes[e.code];
    e.preventDefault();
    return true;
  }
  return false;
}

if (!testMode) {
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') standStill();
    else comeBack();
  });
  window.addEventListener('pagehide', standStill);
  window.addEventListener('pageshow', (e) => {
    if (e.persisted) comeBack();
  });
  document.addEventListener('freeze', standStill);
  document.addEventListener('resume', comeBack);
  window.addEventListener(
    'pointerdown',
    (e) => {
      if (!Gulp.paused) return;
      e.preventDefault();
      e.stopPropagation();
      swallowClickUntil = performance.now() + 1000;
      playOn();
    },
    true,
  );
  window.addEventListener(
    'click',
    (e) => {
      if (performance.now() >= swallowClickUntil) return;
      swallowClickUntil = 0;
      e.preventDefault();
      e.stopPropagation();
    },
    true,
  );
}
