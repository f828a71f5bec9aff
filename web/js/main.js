// The page around the game: the canvas, keys, touch buttons, gamepads,
// fullscreen, the Hall of Fame in localStorage, the pause while the page is
// hidden, the test mode and the quit screen, each in its module. The build
// bundles them into page.js, which runs before the program (gulpniks.js).
import './layout.js';
import './keyboard.js';
import './touch.js';
import './gamepads.js';
import './downloads.js';
import './gulp.js';
import './offline.js';
import './program.js';
import { focusGame } from './focus.js';

// The typing field takes the focus in the first frame: focusing it here
// would force the page's first style and layout pass before the program
// has started, and delay its first picture.
requestAnimationFrame(focusGame);
