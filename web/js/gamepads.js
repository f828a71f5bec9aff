// Gamepads: the browser has no events for their controls, so each pad is
// read while any is plugged in, and each state that changed goes to the
// program, which makes the keys of it as the desktop does
// (src/hosts/input_rules/page_input.h: the buttons, the stick's thresholds,
// the repeat of a held direction).
import { pushPad, pushPadGone } from './queue.js';
import { afterFirstFrame, program, testMode } from './state.js';

const padPollMs = 16;
const sent = {}; // by index: the state last sent, as a string
let padTimer = 0;

function pollPads() {
  const list = navigator.getGamepads ? navigator.getGamepads() : [];
  const seen = {};
  for (let i = 0; i < list.length; ++i) {
    const g = list[i];
    if (!g || !g.connected) continue;
    seen[g.index] = true;
    if (!program.running || testMode) continue;
    let buttons = 0;
    for (let b = 0; b < g.buttons.length && b < 32; ++b)
      if (g.buttons[b] && g.buttons[b].pressed) buttons |= 1 << b;
    buttons >>>= 0; // bit 31 too, as a number that is not negative
    const x = g.axes[0] || 0;
    const y = g.axes[1] || 0;
    const state = `${buttons} ${x} ${y}`;
    if (sent[g.index] === state) continue;
    sent[g.index] = state;
    pushPad(g.index, buttons, x, y);
  }
  Object.keys(sent).forEach((index) => {
    if (seen[index]) return;
    delete sent[index]; // unplugged
    pushPadGone(+index);
  });
  if (!Object.keys(seen).length) {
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
