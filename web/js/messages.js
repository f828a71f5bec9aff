// The page's message over the picture (the game's end, a failed start) and
// the lines the program and the page said on standard error, for it.
import { firstFramePainted } from './state.js';

const messageEl = document.getElementById('message');
const messageText = document.getElementById('message-text');
const playAgain = document.getElementById('play-again');

export const stderrLines = [];

export function say(text, offerPlayAgain) {
  messageText.textContent = text;
  playAgain.hidden = !offerPlayAgain;
  messageEl.hidden = false;
  firstFramePainted(); // the page's own controls are wanted now
  if (offerPlayAgain) playAgain.focus();
}
playAgain.addEventListener('click', () => location.reload());
