// The touch buttons: each stands for a key. The program holds a quick
// tap's release for the game and repeats a held button as a held key
// (src/hosts/input_rules/page_input.h); this only says which is pressed.
import { fit } from './layout.js';
import { deleteLetter, openKeyboard } from './name.js';
import { onStandStill } from './pause.js';
import { pushTouch } from './queue.js';
import { gameEl, params, program, testMode } from './state.js';

// The buttons' data-key names, in the program's order of them
// (tests/platform/page_input_test.cpp holds the lines between the markers
// to it).
// touch-buttons begin
const touchButtons = ['up', 'down', 'left', 'right', 'eat', 'enter', 'esc'];
// touch-buttons end
const touchReleases = []; // each lets go of its button if it is held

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
  const button = touchButtons.indexOf(name);
  let held = null;
  touchReleases.push(() => release());
  function release() {
    if (held === null) return;
    held = null;
    b.classList.remove('down');
    pushTouch(button, false);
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
    pushTouch(button, true);
  });
  b.addEventListener('pointerup', release);
  b.addEventListener('pointercancel', release);
  b.addEventListener('lostpointercapture', release);
  b.addEventListener('contextmenu', (e) => e.preventDefault());
  // Pressed from the keyboard or a screen reader: one tap.
  b.addEventListener('click', (e) => {
    if (e.detail !== 0 || testMode || !program.running) return;
    pushTouch(button, true);
    pushTouch(button, false);
  });
}
document.querySelectorAll('.key').forEach(setUpButton);
