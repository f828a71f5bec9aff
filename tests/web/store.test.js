// The Hall of Fame in the browser's storage: stored while the page stays
// open, merged between tabs of one browser, and a store that fails shown
// beside the picture with Download scores until one succeeds.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  SEED,
  decodePng,
  launch,
  pressCode,
  runNative,
  serve,
  setHidden,
  stateNow,
  storeLowTable,
  storedScores,
  tableNames,
  toNameEntry,
  waitForFrame,
  waitForState,
  watch,
  withPage,
} from './lib.js';

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const openTable = async (page) => {
  await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
  for (const code of ['ArrowDown', 'Enter', 'Enter']) await pressCode(page, code);
};

async function download(page, button) {
  const [file] = await Promise.all([page.waitForEvent('download'), button.click()]);
  return readFileSync(await file.path());
}

test('two tabs entering names at once keep both, and a tab open before shows them', async () => {
  await withPage(browser, { init: storeLowTable }, async (teacher, context) => {
    await teacher.goto(`${server.url}/?seed=${SEED}`);
    const tabs = [];
    for (let i = 0; i < 2; ++i) {
      const tab = await context.newPage();
      watch(tab);
      await tab.goto(`${server.url}/?seed=${SEED}`);
      tabs.push(tab);
    }
    await Promise.all(tabs.map(toNameEntry));
    for (const [a, b] of [['A', 'B'], ['n', 'e'], ['n', 'n']]) {
      await tabs[0].keyboard.type(a);
      await tabs[1].keyboard.type(b);
      await teacher.waitForTimeout(60);
    }
    await Promise.all(tabs.map((t) => pressCode(t, 'Enter')));
    await Promise.all(tabs.map((t) => t.waitForFunction(() => window.Gulp.typing === false)));
    // Hidden (a child switches away): each tab stores what it has.
    await setHidden(tabs[0], true);
    await setHidden(tabs[1], true);
    const stored = await storedScores(teacher);
    assert.deepEqual(tableNames(stored).slice(0, 3), ['Ben', 'Ann', 'Low 1'], 'both names are stored');

    // The teacher's tab, open all along, shows both in the table it opens.
    await openTable(teacher);
    const s = await waitForState(teacher, (x) => x.screen === 2 && x.hs[0][0].name === 'Ben', 'the new table', 3000);
    assert.deepEqual(s.hs[0].slice(0, 2).map((e) => e.name), ['Ben', 'Ann']);
    const table = runNative('wait 3\ntap Down\ntap Enter\ntap Enter\nwait 5\nshot hof.png\n', SEED, {
      'hiscores.dat': stored,
    });
    await waitForFrame(teacher, decodePng(readFileSync(join(table.dir, 'hof.png'))), undefined, 'the table');
  });
});

test('storage full: the failed store is shown, its scores can be downloaded, until one succeeds', async () => {
  const fill = `${storeLowTable}
    const set = Storage.prototype.setItem;
    window.storageFull = true;
    Storage.prototype.setItem = function (k, v) {
      if (window.storageFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return set.call(this, k, v);
    };`;
  await withPage(browser, { init: fill, acceptDownloads: true }, async (page) => {
    await page.goto(`${server.url}/?seed=${SEED}`);
    const line = page.locator('#store-failed');
    await toNameEntry(page);
    await page.keyboard.type('Zoe', { delay: 60 });
    await pressCode(page, 'Enter');
    await page.waitForFunction(() => window.Gulp.typing === false);
    assert.ok(!(await line.isVisible()), 'no line before a store has failed');
    await setHidden(page, true);
    assert.ok(await line.isVisible(), 'the failed store is shown');
    assert.match(await line.textContent(), /could not be stored/);
    await setHidden(page, false);
    await pressCode(page, 'Space'); // plays on
    const bytes = await download(page, line.getByRole('button', { name: 'Download scores', exact: true }));
    assert.equal(bytes.length, 1740);
    assert.deepEqual(tableNames(bytes).slice(0, 2), ['Zoe', 'Low 1'], 'the download has the unstored name');
    assert.ok(await line.isVisible(), 'still shown while no store has succeeded');

    await page.evaluate(() => {
      window.storageFull = false;
    });
    await setHidden(page, true);
    assert.ok(!(await line.isVisible()), 'gone once a store has succeeded');
    assert.equal(tableNames(await storedScores(page))[0], 'Zoe');
  });
});

test('storage disabled: the line is shown from the start and Download scores gives the tables', async () => {
  const blocked = () => {
    Object.defineProperty(window, 'localStorage', {
      get() {
        throw new DOMException('The operation is insecure.', 'SecurityError');
      },
    });
  };
  await withPage(browser, { init: blocked, acceptDownloads: true }, async (page) => {
    await page.goto(`${server.url}/?seed=${SEED}`);
    await waitForState(page, (s) => s.screen === 0, 'the main menu');
    const line = page.locator('#store-failed');
    assert.ok(await line.isVisible(), 'the line is shown');
    const bytes = await download(page, line.getByRole('button', { name: 'Download scores', exact: true }));
    assert.equal(tableNames(bytes)[0], 'Avery B', 'the default tables');
    assert.equal((await stateNow(page)).screen, 0, 'the game goes on');
  });
});

test('Download scores right after a name entry gives the new name', async () => {
  await withPage(browser, { init: storeLowTable, acceptDownloads: true }, async (page) => {
    await page.goto(`${server.url}/?seed=${SEED}`);
    await toNameEntry(page);
    await page.keyboard.type('Kai', { delay: 60 });
    await pressCode(page, 'Enter');
    await page.waitForFunction(() => window.Gulp.typing === false);
    const bytes = await download(page, page.getByRole('button', { name: 'Download scores', exact: true }));
    assert.equal(tableNames(bytes)[0], 'Kai');
    assert.equal(tableNames(await storedScores(page))[0], 'Kai', 'and it is stored');
  });
});
