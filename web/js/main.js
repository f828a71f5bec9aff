// The page around the game: the canvas, keys, touch buttons, gamepads,
// fullscreen, the Hall of Fame in localStorage, the pause while the page is
// hidden, the test mode and the quit screen, each in its module. The build
// bundles them into page.js, which runs before the program (gulpniks.js).
import { showBar } from './layout.js';
import './keyboard.js';
import './touch.js';
import './gamepads.js';
import './downloads.js';
import './print.js';
import './gulp.js';
import './offline.js';
import './clock.js';
import './program.js';
import { focusGame, gameFocused } from './focus.js';
import { afterFirstFrame, typingField } from './state.js';

// The bar's buttons and the typing field come out of hiding, and the field
// takes the focus, once the first frame is painted: Chromium's first layout
// of text and its first style pass over a text field cost several
// milliseconds, which would otherwise come before the program's first
// picture.
afterFirstFrame(() => {
  showBar();
  typingField.hidden = false;
  // A failed start's message may hold the focus on its button.
  if (gameFocused()) focusGame();
});
