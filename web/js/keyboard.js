// The keyboard's keys to the game, as make codes and characters; Alt+Enter
// toggles fullscreen; Tab is the browser's, to reach the page's controls.
import { controlFocused, focusGame, gameFocused } from './focus.js';
import { toggleFullscreen } from './fullscreen.js';
import { browserCodes, charOf, makeCodes } from './keys.js';
import { onStandStill, pauseTakesKey } from './pause.js';
import { push } from './queue.js';
import { Gulp, program, testMode, typingField } from './state.js';

let heldMakes = {}; // make codes of the keyboard's keys held in the game
const heldShortcuts = {};

onStandStill(() => {
  Object.keys(heldMakes).forEach((make) => push(+make, false, -1));
  heldMakes = {};
});

function onKey(e, pressed) {
  if (testMode || !program.running) return;
  if (pauseTakesKey(e, pressed)) return;
  // Tab and Shift+Tab move between the picture and the page's controls.
  if (e.code === 'Tab') return;
  // Esc on one of the page's controls gives the keys back to the game.
  if (pressed && e.code === 'Escape' && controlFocused()) {
    e.preventDefault();
    heldShortcuts[e.code] = true;
    focusGame();
    return;
  }
  if (!gameFocused()) return;
  // Text that an input method composes comes through the field's input.
  if (e.isComposing || e.keyCode === 229 || e.key === 'Unidentified' || e.key === 'Process') return;
  if (pressed && e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
    e.preventDefault();
    heldShortcuts[e.code] = true;
    if (!e.repeat) toggleFullscreen();
    return;
  }
  if (!pressed && heldShortcuts[e.code]) {
    delete heldShortcuts[e.code];
    e.preventDefault();
    return;
  }
  const make = makeCodes[e.code] || 0;
  const ch = pressed ? charOf(e) : -1;
  if (make === 0 && ch < 0) return;
  // In a name entry the field takes text and Backspace (see name.js).
  if (
    Gulp.typing &&
    document.activeElement === typingField &&
    !e.ctrlKey &&
    !e.metaKey &&
    !e.altKey &&
    (pressed ? ch === 8 || ch >= 32 : make === makeCodes.Backspace || charOf(e) >= 32)
  )
    return;
  if (!e.ctrlKey && !e.metaKey && !browserCodes[e.code]) e.preventDefault();
  if (pressed) heldMakes[make] = true;
  else delete heldMakes[make];
  push(make, pressed, ch);
}
window.addEventListener('keydown', (e) => onKey(e, true));
window.addEventListener('keyup', (e) => onKey(e, false));
