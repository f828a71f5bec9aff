// During a name entry the typed text goes through the field, from any
// keyboard (on-screen ones compose words, replace them with corrections,
// delete in the field): the field holds the name as the game has it, and
// each change to it becomes the Backspaces and characters that make the
// game's name the field's. What the game would refuse (characters outside
// space to z, a fourteenth) is taken out of the field again.
import { pressKey, push } from './queue.js';
import { Gulp, H, W, canvas, program, testMode, typingField } from './state.js';

// The game's rule for a name (tests/halloffame/halloffame_test.cpp holds
// the lines between the markers to the program's own).
// name-rule begin
const nameMax = 13;
const nameCharFirst = ' ';
const nameCharLast = 'z';
// name-rule end
let gameName = '';

function asGameName(text) {
  let out = '';
  for (let i = 0; i < text.length && out.length < nameMax; ++i)
    if (text[i] >= nameCharFirst && text[i] <= nameCharLast) out += text[i];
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
  for (let i = same; i < gameName.length; ++i) pressKey('Backspace');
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
  if (Gulp.typing && program.running && !testMode) pressKey('Enter');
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
