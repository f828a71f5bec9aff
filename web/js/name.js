// During a name entry the typed text goes through the field, from any
// keyboard (on-screen ones compose words, replace them with corrections,
// delete in the field): the field holds the name as the game has it, and
// each change to it becomes the Backspaces and characters that make the
// game's name the field's. What the game would refuse (characters outside
// space to z, a fourteenth) is taken out of the field again.
import { gameKeys } from './keys.js';
import { push, pushKey } from './queue.js';
import { Gulp, H, W, canvas, program, testMode, typingField } from './state.js';

const nameMax = 13;
let gameName = '';

function asGameName(text) {
  let out = '';
  for (let i = 0; i < text.length && out.length < nameMax; ++i) {
    const c = text.charCodeAt(i);
    if (c >= 32 && c <= 122) out += text[i];
  }
  return out;
}

export function startName() {
  gameName = '';
  typingField.value = '';
}

function nameChanged() {
  if (!program.running || testMode || !Gulp.typing) return;
  const now = asGameName(typingField.value);
  let same = 0;
  while (same < gameName.length && same < now.length && gameName[same] === now[same]) ++same;
  for (let i = same; i < gameName.length; ++i) pushKey(gameKeys.backspace, true);
  for (let j = same; j < now.length; ++j) push(0, true, now.charCodeAt(j));
  gameName = now;
}

function matchField() {
  if (Gulp.typing && typingField.value !== gameName) {
    typingField.value = gameName;
    typingField.setSelectionRange(gameName.length, gameName.length);
  }
}

typingField.addEventListener('input', (e) => {
  nameChanged();
  if (!e.isComposing) matchField();
});
typingField.addEventListener('compositionend', () => {
  nameChanged();
  matchField();
});
// The on-screen keyboard's Enter where it sends no key of its own.
document.getElementById('typing-form').addEventListener('submit', (e) => {
  e.preventDefault();
  if (Gulp.typing && program.running && !testMode) pushKey(gameKeys.enter, true);
});

// The pad's Delete: the field's last letter taken back, as its keyboard's
// Backspace would.
export function deleteLetter() {
  if (!Gulp.typing) return;
  typingField.value = typingField.value.slice(0, -1);
  typingField.dispatchEvent(new Event('input'));
}

export function openKeyboard() {
  typingField.blur();
  typingField.focus({ preventScroll: true });
}

// A tap on the picture's name box opens the keyboard too.
const nameBox = { x0: 4, y0: 65, x1: 316, y1: 128 };
canvas.addEventListener('click', (e) => {
  if (!Gulp.typing) return;
  const r = canvas.getBoundingClientRect();
  const x = ((e.clientX - r.left) * W) / r.width;
  const y = ((e.clientY - r.top) * H) / r.height;
  if (x >= nameBox.x0 && x <= nameBox.x1 && y >= nameBox.y0 && y <= nameBox.y1) openKeyboard();
});
