// The picture in words (the program sends the frame's text as it changes)
// for screen readers: a live region that says the screen, at most a few
// times a second so that a walking game does not talk over itself.
const textEl = document.getElementById('screen-text');
const everyMs = 300;
let pending = null;
let timer = 0;

function show() {
  timer = 0;
  if (pending === null) return;
  textEl.textContent = pending;
  pending = null;
  timer = setTimeout(show, everyMs);
}

export function screenText(text) {
  pending = text;
  if (!timer) show();
}
