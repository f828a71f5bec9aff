// Focus: the game has it unless one of the page's controls does.
import { canvas, typingField } from './state.js';

export function focusGame() {
  typingField.focus({ preventScroll: true });
}

export function gameFocused() {
  const a = document.activeElement;
  return !a || a === typingField || a === document.body || a === canvas || a === document.documentElement;
}

document.addEventListener('pointerdown', (e) => {
  if (!e.target.closest('button, input')) focusGame();
});
// The page's own controls give the keys back once used: a dialog, a
// download or a file chooser may have taken the focus meanwhile.
window.addEventListener('focus', () => {
  const a = document.activeElement;
  if (a && a.closest && a.closest('#bar, #store-failed')) focusGame();
});
