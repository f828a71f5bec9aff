// The calls the program makes into the page (src/os/browser/page.cpp),
// as methods of the object Gulp.
import { askState, stateLine, takeStateAsked, takeStoreAsked } from './asks.js';
import { focusGame, gameFocused } from './focus.js';
import { say, stderrLines } from './messages.js';
import { startName } from './name.js';
import { nextEvent, wait, yieldNow } from './queue.js';
import { Gulp, H, W, ctx, firstFramePainted, params, program, typingField } from './state.js';
import { keepGrade, loadScores, lockScores, saveScores, toBase64, unlockScores } from './storage.js';
import { screenText } from './say.js';
import { namePad } from './touch.js';

// With ?stats the times the presents painted at, for pacing figures.
const pacing = params.has('stats') ? [] : null;
const pacingMax = 100000;

window.gulpniksStates = [];
window.gulpniksShots = {};
window.gulpniksDone = false;

Object.assign(Gulp, {
  wait,
  yieldNow,
  paint(pixels) {
    ctx.putImageData(new ImageData(pixels, W, H), 0, 0);
    if (!Gulp.firstFrameAt) {
      for (let i = 0; i < pixels.length; i += 4) {
        if (pixels[i] | pixels[i + 1] | pixels[i + 2]) {
          Gulp.firstFrameAt = performance.now();
          firstFramePainted();
          break;
        }
      }
    }
  },
  presented(paintedMs) {
    if (pacing && pacing.length < pacingMax) pacing.push(paintedMs);
  },
  nextEvent,
  takeStoreAsked,
  takeStateAsked,
  // Test hook: the game's state as the headless host's `state` prints it.
  stateNow: askState,
  setTyping(on) {
    const hadGame = gameFocused();
    Gulp.typing = on;
    if (on) startName();
    typingField.setAttribute('aria-hidden', String(!on));
    // The field takes the name; focused before it asks for a keyboard, so
    // that none opens until the player asks for it.
    if (on && hadGame) focusGame();
    typingField.inputMode = on ? 'text' : 'none';
    namePad(on);
    if (!on && document.activeElement === typingField) {
      typingField.blur(); // closes an on-screen keyboard
      focusGame();
    }
  },
  record(text) {
    Gulp.recording += text;
  },
  state: stateLine,
  shot(file, png) {
    window.gulpniksShots[file] = toBase64(png);
  },
  loadScores,
  saveScores,
  keepGrade,
  screenText,
  lockScores,
  unlockScores,
  done(status) {
    program.running = false;
    window.gulpniksDone = true;
    if (status === 0) say('Thank you for playing Gulpniks Tribute!', true);
    else say(stderrLines.join('\n') || `The game stopped with status ${status}.`, true);
  },
  pacing() {
    return pacing;
  },
});
