// Gamepads, as on the desktop: d-pad and left stick, A Space, B and Back
// Esc, Start Enter; a key is made when the first control takes it and
// broken when the last lets it go; the direction pressed last repeats.
import { gameKeys, repeatDelayMs, repeatEveryMs } from './keys.js';
import { onStandStill } from './pause.js';
import { pushKey } from './queue.js';
import { Gulp, afterFirstFrame, program, testMode } from './state.js';

// Buttons of the standard mapping.
const padButtons = { 0: 'space', 1: 'esc', 8: 'esc', 9: 'enter', 12: 'up', 13: 'down', 14: 'left', 15: 'right' };
// The stick's thresholds, as fractions of full travel.
const stickEngage = 16000 / 32767;
const stickLetGo = 11000 / 32767;
const stickTurn = 4000 / 32767;
const padPollMs = 16;
const pads = {}; // by index: the controls held ({ name: key }) and the stick's direction
const padHolds = {}; // controls holding each key
let padRepeat = null;
let padRepeatAt = 0;
let padTimer = 0;

function isDirection(k) {
  return k === 'up' || k === 'down' || k === 'left' || k === 'right';
}

function padHold(pad, control, k) {
  if (pad.held[control]) return;
  pad.held[control] = k;
  padHolds[k] = (padHolds[k] || 0) + 1;
  if (padHolds[k] > 1) return;
  pushKey(gameKeys[k], true);
  padRepeat = isDirection(k) ? k : null;
  padRepeatAt = performance.now() + repeatDelayMs;
}

function padLetGo(pad, control) {
  const k = pad.held[control];
  if (!k) return;
  delete pad.held[control];
  if (--padHolds[k] > 0) return;
  pushKey(gameKeys[k], false);
  if (padRepeat === k) padRepeat = null;
}

function stickDirection(was, x, y) {
  const ax = Math.abs(x);
  const ay = Math.abs(y);
  if (was) {
    const own = { up: -y, down: y, left: -x, right: x }[was];
    const other = was === 'left' || was === 'right' ? ay : ax;
    if (own >= stickLetGo && other <= own + stickTurn) return was;
  }
  if (Math.max(ax, ay) < stickEngage) return null;
  if (ax >= ay) return x < 0 ? 'left' : 'right';
  return y < 0 ? 'up' : 'down';
}

function padRelease(index) {
  const pad = pads[index];
  if (!pad) return;
  Object.keys(pad.held).forEach((c) => padLetGo(pad, c));
  pad.dir = null;
}
onStandStill(() => Object.keys(pads).forEach(padRelease));

function pollPads() {
  const list = navigator.getGamepads ? navigator.getGamepads() : [];
  const seen = {};
  for (let i = 0; i < list.length; ++i) {
    const g = list[i];
    if (!g || !g.connected) continue;
    seen[g.index] = true;
    const pad = pads[g.index] || (pads[g.index] = { held: {}, dir: null });
    if (!program.running || testMode || Gulp.paused) continue;
    Object.keys(padButtons).forEach((b) => {
      const button = g.buttons[b];
      if (button && button.pressed) padHold(pad, 'b' + b, padButtons[b]);
      else padLetGo(pad, 'b' + b);
    });
    const dir = stickDirection(pad.dir, g.axes[0] || 0, g.axes[1] || 0);
    if (dir !== pad.dir) {
      padLetGo(pad, 'stick'); // the old direction first: the new one is the last code
      pad.dir = dir;
      if (dir) padHold(pad, 'stick', dir);
    }
  }
  Object.keys(pads).forEach((index) => {
    if (seen[index]) return;
    padRelease(index); // unplugged
    delete pads[index];
  });
  const now = performance.now();
  if (padRepeat && now >= padRepeatAt) {
    pushKey(gameKeys[padRepeat], true);
    padRepeatAt += repeatEveryMs * (1 + Math.floor((now - padRepeatAt) / repeatEveryMs));
  }
  if (!Object.keys(pads).length) {
    clearInterval(padTimer);
    padTimer = 0;
  }
}
// Listening for pads starts the browser's gamepad service, which the
// first frame need not wait for: no pad can play before it anyway.
afterFirstFrame(() => {
  window.addEventListener('gamepadconnected', () => {
    if (!padTimer) padTimer = setInterval(pollPads, padPollMs);
    pollPads();
  });
  window.addEventListener('gamepaddisconnected', pollPads);
});
