// Fullscreen, with Esc kept for the game where the browser allows.
import { focusGame } from './focus.js';
import { fit } from './layout.js';
import { stageEl } from './state.js';

const fsButton = document.getElementById('fullscreen');
const fsEnter = stageEl.requestFullscreen || stageEl.webkitRequestFullscreen;
if (!fsEnter) fsButton.hidden = true;

function fullscreenElement() {
  return document.fullscreenElement || document.webkitFullscreenElement;
}

export function toggleFullscreen() {
  if (fullscreenElement()) {
    (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    return;
  }
  if (!fsEnter) return;
  const p = fsEnter.call(stageEl, { navigationUI: 'hide' });
  if (p && p.then) {
    p.then(() => {
      if (navigator.keyboard && navigator.keyboard.lock) return navigator.keyboard.lock(['Escape']);
    }).catch(() => {
      // refused: the browser keeps its keys
    });
  }
}

document.addEventListener('fullscreenchange', () => {
  if (!fullscreenElement() && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
  fit();
});
fsButton.addEventListener('click', () => {
  toggleFullscreen();
  focusGame();
});
