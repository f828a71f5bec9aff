// The display: 4:3, as large as fits, letterboxed on black; the bar of
// buttons below it folds behind a Menu button where they do not fit.
import { focusGame } from './focus.js';
import { canvas, screenEl } from './state.js';

const barEl = document.getElementById('bar');
const menuButton = document.getElementById('menu');

export function fit() {
  const sw = screenEl.clientWidth;
  const sh = screenEl.clientHeight;
  let w = sw;
  let h = sh;
  if (w * 3 > h * 4) w = (h * 4) / 3;
  else h = (w * 3) / 4;
  w = Math.floor(w);
  h = Math.floor(h);
  // Centred with whole pixels on each side, so the picture starts on a
  // screen pixel and its columns stay even.
  if ((sw - w) % 2) w -= 1;
  if ((sh - h) % 2) h -= 1;
  canvas.style.width = w + 'px';
  canvas.style.height = h + 'px';
  // The bar's buttons are not laid out yet: nothing can overflow.
  if (!barEl.classList.contains('later')) foldBar();
}

function foldBar() {
  barEl.classList.remove('folded');
  menuButton.hidden = true;
  const fold = barEl.scrollWidth > barEl.clientWidth;
  barEl.classList.toggle('folded', fold);
  menuButton.hidden = !fold;
  if (!fold) closeMenu();
}
function closeMenu() {
  barEl.classList.remove('open');
  menuButton.setAttribute('aria-expanded', 'false');
}
menuButton.addEventListener('click', () => {
  const open = !barEl.classList.contains('open');
  barEl.classList.toggle('open', open);
  menuButton.setAttribute('aria-expanded', String(open));
  if (!open) focusGame();
});
// A choice from the menu closes it.
document.getElementById('bar-items').addEventListener('click', closeMenu);

// The bar's buttons, held back from the page's first layout (style.css).
export function showBar() {
  barEl.classList.remove('later');
  fit();
}

// The observer's first call, in the page's first layout, sizes the
// picture without a layout forced here.
if (window.ResizeObserver) new ResizeObserver(fit).observe(screenEl);
else fit();
window.addEventListener('resize', fit);
window.addEventListener('orientationchange', fit);
