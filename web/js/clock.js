// The step the page's clock moves in. Browsers that hide precise time
// (Firefox's resistFingerprinting: 16.7 ms) move it in steps coarser than
// a frame; the program then catches up the frames' slots that a step
// jumped over. Measured once the first frame is shown: a few readings on a
// fine clock, at most two steps' wait on a coarse one.
import { Gulp, afterFirstFrame } from './state.js';

const longestWaitMs = 60;

function measure() {
  const start = Date.now();
  let t = performance.now();
  // Up to the first change, then to the next: the step between them.
  let first = -1;
  while (Date.now() - start < longestWaitMs) {
    const now = performance.now();
    if (now === t) continue;
    if (first < 0) first = now;
    else {
      Gulp.clockStep = now - first;
      return;
    }
    t = now;
  }
}
afterFirstFrame(measure);
