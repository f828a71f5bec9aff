// The Hall of Fame on paper: the six stored tables, whole names, on one
// page of A4 and of Letter, and none of the game.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { SEED, scoreFile, scoreKey, sharedBrowser, waitForState, withPage } from './lib.js';

const shared = sharedBrowser();

// Long names and wide scores, the longest a game makes.
const file = scoreFile((g, r) => (r === 1 ? `Maximilianaaa` : `G${g} name ${r}`), (g, r) => 2000000000 - r * 50 - g * 1000);
const store = `localStorage.setItem('${scoreKey}', '${file.toString('base64')}');`;

test('printing gives the six tables on one page of A4 and of Letter', async () => {
  await withPage(shared.browser, { init: store }, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
    await page.evaluate(() => {
      window.print = () => (window.printed = true);
    });
    await page.getByRole('button', { name: 'Print Hall of Fame', exact: true }).click();
    await page.waitForFunction(() => window.printed === true);
    await page.emulateMedia({ media: 'print' });
    const seen = await page.evaluate(() => ({
      captions: [...document.querySelectorAll('#print-tables caption')].map((c) => c.textContent),
      rows: [...document.querySelectorAll('#print-tables tbody tr')].map((r) => r.innerText.split('\t')),
      game: getComputedStyle(document.getElementById('stage')).display,
      bar: getComputedStyle(document.getElementById('bar')).display,
    }));
    assert.deepEqual(seen.captions, ['Multiples', 'Factors', 'Primes', 'Equality', 'Inequality', 'Challenge']);
    assert.equal(seen.rows.length, 60);
    assert.deepEqual(seen.rows[0], ['1', 'Maximilianaaa', String(2000000000 - 50 - 1000)]);
    assert.deepEqual(seen.rows[59], ['10', 'G6 name 10', String(2000000000 - 500 - 6000)]);
    assert.equal(seen.game, 'none', 'the game is not printed');
    assert.equal(seen.bar, 'none', 'the bar is not printed');
    for (const format of ['A4', 'Letter']) {
      const pdf = (await page.pdf({ format })).toString('latin1');
      assert.equal(pdf.match(/\/Type\s*\/Page\b/g).length, 1, `${format}: one page`);
    }
    // No name is cut: each cell's text fits its cell.
    const cut = await page.evaluate(() =>
      [...document.querySelectorAll('#print-tables td')].filter((td) => td.scrollWidth > td.clientWidth).length,
    );
    assert.equal(cut, 0);
  });
});
