// The Hall of Fame to print: the six tables the game shows, laid out on
// paper by the print stylesheet (style.css), from the "Print Hall of Fame"
// button or the browser's own Print.
import { askStore } from './asks.js';
import { focusGame } from './focus.js';
import { defaultTables, shownTables } from './score_check.js';
import { loadStored, storeEnded, unstoredScores } from './storage.js';

const games = ['Multiples', 'Factors', 'Primes', 'Equality', 'Inequality', 'Challenge'];
const printEl = document.getElementById('print-tables');

// Fills the printed page with the tables as they are stored now.
function fillTables() {
  const bytes = unstoredScores() || loadStored();
  const tables = bytes ? shownTables(bytes) : defaultTables();
  const when = new Date().toLocaleDateString();
  const heading = document.createElement('h1');
  heading.textContent = `Gulpniks Tribute: Hall of Fame (${when})`;
  const sections = tables.map((table, g) => {
    const t = document.createElement('table');
    const caption = t.createCaption();
    caption.textContent = games[g];
    const head = t.createTHead().insertRow();
    for (const label of ['Rank', 'Name', 'Score']) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = label;
      head.appendChild(th);
    }
    const body = t.createTBody();
    table.forEach((e, r) => {
      const row = body.insertRow();
      for (const text of [String(r + 1), e.name, String(e.score)]) row.insertCell().textContent = text;
    });
    return t;
  });
  printEl.replaceChildren(heading, ...sections);
}

window.addEventListener('beforeprint', fillTables);
document.getElementById('print').addEventListener('click', () => {
  focusGame();
  askStore(); // what the game has now
  storeEnded().then(() => {
    fillTables();
    window.print();
    focusGame();
  });
});
