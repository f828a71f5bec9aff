// Focus: the game has it unless one of the page's controls does. The
// picture holds it; during a name entry the typing field does, which takes
// the text of any keyboard and is announced only then.
import { Gulp, canvas, typingField } from './state.js';

export function focusGame() {
  if (Gulp.typing) typingField.focus({ preventScroll: true });
  else canvas.focus({ preventScroll: true });
}

export function gameFocused() {
  const a = document.activeElement;
  return !a || a === typingField || a === document.body || a === canvas || a === document.documentElement;
}

// True while one of the page's own controls (the bar, the store's line, a
// touch button reached with Tab) has the focus: Esc there gives the keys
// back to the game.
export function controlFocused() {
  const a = document.activeElement;
  return !!(a && a.closest && a.closest('#bar, #store-failed, .pad'));
}

document.addEventListener('pointerdown', (e) => {
  if (!e.target.closest('button, input')) focusGame();
});
// The page's own controls give the keys back once used: a dialog, a
// download or a file chooser may have taken the focus meanwhile.
window.addEventListener('focus', () => {
  if (controlFocused()) focusGame();
});
