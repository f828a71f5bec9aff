// The touch buttons: each stands for a key, and a held one repeats as a
// held key does.
import { gameKeys, repeatDelayMs, repeatEveryMs } from './keys.js';
import { fit } from './layout.js';
import { deleteLetter, openKeyboard } from './name.js';
import { onStandStill } from './pause.js';
import { pushKey } from './queue.js';
import { gameEl, params, program, testMode } from './state.js';

const touchKeys = {
  up: gameKeys.up,
  down: gameKeys.down,
  left: gameKeys.left,
  right: gameKeys.right,
  eat: gameKeys.space,
  enter: gameKeys.enter,
  esc: gameKeys.esc,
};
// The game looks at the last key after each frame, so a button's press and
// release that reach it between two frames leave only the release: a
// button's release waits until a frame has been presented since its press,
// and until the press is minHoldMs old. That is longer than a frame and the
// 35 ms in which an information page drops keys before it waits for the next
// one (so a quick tap turns one page, as a short key press does), and
// shorter than a step of the player or the pause box's 120 ms.
const minHoldMs = 70;
let presents = 0;
const keptReleases = []; // each queues its button's kept release when it may
const keptFlushes = []; // each queues its button's kept release now
const touchReleases = []; // each lets go of its button if it is held

// A frame has been presented: the host has taken this frame's keys, and
// the releases kept for it go to a later call.
export function framePresented() {
  ++presents;
  keptReleases.splice(0).forEach((f) => f());
}

onStandStill(() => touchReleases.forEach((f) => f()));

let touchShown = false;
function showTouch() {
  if (touchShown) return;
  touchShown = true;
  gameEl.classList.add('touch');
  document.getElementById('pad-move').hidden = false;
  document.getElementById('pad-act').hidden = false;
  fit();
}
if (
  params.get('touch') === '1' ||
  navigator.maxTouchPoints > 0 ||
  (window.matchMedia && matchMedia('(pointer: coarse)').matches)
)
  showTouch();
window.addEventListener('touchstart', showTouch, { passive: true });

// During a name entry the buttons say what they do there: "Type your
// name" first, Enter is "Done", Delete takes the last letter back; Eat and
// Esc (which would end the entry as Done does) are away.
const enterButton = document.getElementById('key-enter');
const enterLabel = enterButton.textContent;
export function namePad(on) {
  document.getElementById('key-type').hidden = !on;
  document.getElementById('key-delete').hidden = !on;
  document.getElementById('key-eat').hidden = on;
  document.getElementById('key-esc').hidden = on;
  enterButton.textContent = on ? 'Done' : enterLabel;
  document.getElementById('pad-act').classList.toggle('naming', on);
}

function setUpButton(b) {
  const name = b.dataset.key;
  if (name === 'type') {
    // Opens the on-screen keyboard for the name (a tap may do that).
    b.addEventListener('click', openKeyboard);
    return;
  }
  if (name === 'delete') {
    b.addEventListener('pointerdown', (e) => e.preventDefault()); // the keyboard stays open
    b.addEventListener('click', deleteLetter);
    return;
  }
  const k = touchKeys[name];
  let held = null;
  let timer = 0;
  // The press: the presents counted and the time when it was queued.
  let pressedAt = -1;
  let pressedMs = 0;
  let kept = false;
  let keptTimer = 0;
  // A press comes after every kept release, so that no release replaces
  // a later press (a tap on Eat right after one on an arrow still eats).
  function pressKey() {
    keptFlushes.forEach((f) => f());
    pressedAt = presents;
    pressedMs = performance.now();
    pushKey(k, true);
  }
  function releaseKey() {
    kept = true;
    queueKept();
  }
  // Queues the kept release once it may go; until then a present or the
  // timer tries again.
  function queueKept() {
    if (!kept) return;
    const left = pressedMs + minHoldMs - performance.now();
    if (presents === pressedAt) {
      keptReleases.push(queueKept);
    } else if (left <= 0) {
      flushKept();
    } else if (!keptTimer) {
      keptTimer = setTimeout(() => {
        keptTimer = 0;
        queueKept();
      }, left);
    }
  }
  function flushKept() {
    clearTimeout(keptTimer);
    keptTimer = 0;
    if (!kept) return;
    kept = false;
    pushKey(k, false);
  }
  keptFlushes.push(flushKept);
  touchReleases.push(() => release());
  function release() {
    if (held === null) return;
    clearTimeout(timer);
    held = null;
    b.classList.remove('down');
    releaseKey();
  }
  function repeat() {
    pushKey(k, true);
    timer = setTimeout(repeat, repeatEveryMs);
  }
  b.addEventListener('pointerdown', (e) => {
    e.preventDefault(); // keeps the focus on the game
    if (testMode || !program.running) return;
    if (held !== null) release();
    held = e.pointerId;
    try {
      b.setPointerCapture(e.pointerId);
    } catch (err) {
      // an ended pointer
    }
    b.classList.add('down');
    pressKey();
    timer = setTimeout(repeat, repeatDelayMs);
  });
  b.addEventListener('pointerup', release);
  b.addEventListener('pointercancel', release);
  b.addEventListener('lostpointercapture', release);
  b.addEventListener('contextmenu', (e) => e.preventDefault());
  // Pressed from the keyboard or a screen reader: one tap.
  b.addEventListener('click', (e) => {
    if (e.detail !== 0 || testMode || !program.running) return;
    pressKey();
    releaseKey();
  });
}
document.querySelectorAll('.key').forEach(setUpButton);
