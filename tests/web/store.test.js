// The Hall of Fame in the browser's storage: stored while the page stays
// open, merged between tabs of one browser, and a store that fails shown
// beside the picture with Download scores until one succeeds.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  SEED,
  decodePng,
  pressCode,
  runNative,
  setHidden,
  sharedBrowser,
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

const shared = sharedBrowser();

const openTable = async (page) => {
  await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
  for (const code of ['ArrowDown', 'Enter', 'Enter']) await pressCode(page, code);
};

// Polls the stored Hall of Fame until test(first table's names) holds.
async function waitForStored(page, test, what, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const bytes = await storedScores(page);
    if (bytes && test(tableNames(bytes))) return bytes;
    if (Date.now() > end) throw new Error(`${what}: not stored within ${timeout} ms (${bytes && tableNames(bytes)})`);
    await page.waitForTimeout(50);
  }
}

async function download(page, button) {
  const [file] = await Promise.all([page.waitForEvent('download'), button.click()]);
  return readFileSync(await file.path());
}

test('two tabs entering names at once keep both, and a tab open before shows them', async () => {
  await withPage(shared.browser, { init: storeLowTable }, async (teacher, context) => {
    await teacher.goto(`${shared.server.url}/?seed=${SEED}`);
    const tabs = [];
    for (let i = 0; i < 2; ++i) {
      const tab = await context.newPage();
      watch(tab);
      await tab.goto(`${shared.server.url}/?seed=${SEED}`);
      tabs.push(tab);
    }
    await Promise.all(tabs.map(toNameEntry));
    for (const [a, b] of [['A', 'B'], ['n', 'e'], ['n', 'n']]) {
      await tabs[0].keyboard.type(a);
      await tabs[1].keyboard.type(b);
      await teacher.waitForTimeout(60);
    }
    // Both store as their entries end, at the same moment: one after the
    // other, the later one's name on top of the equal score.
    await Promise.all(tabs.map((t) => pressCode(t, 'Enter')));
    await Promise.all(tabs.map((t) => t.waitForFunction(() => window.Gulp.typing === false)));
    const both = (names) => names.includes('Ann') && names.includes('Ben');
    await waitForStored(teacher, both, 'both names');
    // Hidden (a child switches away): each tab stores what it has, and keeps the other's.
    await setHidden(tabs[0], true);
    await setHidden(tabs[1], true);
    await teacher.waitForTimeout(200);
    const stored = await storedScores(teacher);
    const top = tableNames(stored).slice(0, 3);
    assert.deepEqual([...top.slice(0, 2)].sort(), ['Ann', 'Ben'], 'both names are stored');
    assert.equal(top[2], 'Low 1');

    // The teacher's tab, open all along, shows both in the table it opens.
    await openTable(teacher);
    const s = await waitForState(teacher, (x) => x.screen === 2 && x.hs[0][0].name === top[0], `the new table ${top}`, 3000);
    assert.deepEqual(s.hs[0].slice(0, 2).map((e) => e.name), top.slice(0, 2));
    const table = runNative('wait 3\ntap Down\ntap Enter\ntap Enter\nwait 5\nshot hof.png\n', SEED, {
      'hiscores.dat': stored,
    });
    await waitForFrame(teacher, decodePng(readFileSync(join(table.dir, 'hof.png'))), undefined, 'the table');
  });
});

test('a store waits for the lock another tab holds, fails when it does not come, and is kept', async () => {
  await withPage(shared.browser, { init: storeLowTable }, async (other, context) => {
    await other.goto(`${shared.server.url}/?seed=${SEED}`);
    await waitForState(other, (s) => s.screen === 0, 'the main menu');
    await other.evaluate(() => {
      navigator.locks.request('gulpniks.hiscores', () => new Promise((r) => (window.letGo = r)));
    });
    const page = await context.newPage();
    watch(page);
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    const line = page.locator('#store-failed');
    const first = async () => tableNames(await storedScores(page))[0];
    await toNameEntry(page);
    await page.keyboard.type('Ida', { delay: 60 });
    await pressCode(page, 'Enter');
    await page.waitForTimeout(1000);
    assert.equal(await first(), 'Low 1', 'nothing is written while the lock is held');
    assert.ok(!(await line.isVisible()), 'the store is still waiting');
    await line.waitFor({ state: 'visible', timeout: 10000 });

    // The name stays to be stored: the store on hiding waits for the lock,
    // and succeeds once the other tab lets it go.
    await setHidden(page, true);
    await page.waitForTimeout(500);
    assert.equal(await first(), 'Low 1');
    await other.evaluate(() => window.letGo());
    await line.waitFor({ state: 'hidden', timeout: 2000 });
    assert.equal(await first(), 'Ida');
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
  await withPage(shared.browser, { init: fill, acceptDownloads: true }, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    const line = page.locator('#store-failed');
    await toNameEntry(page);
    await page.keyboard.type('Zoe', { delay: 60 });
    assert.ok(!(await line.isVisible()), 'no line before a store has failed');
    await pressCode(page, 'Enter');
    await page.waitForFunction(() => window.Gulp.typing === false);
    // The name is stored as the entry ends: that store fails and is shown at once.
    await line.waitFor({ state: 'visible', timeout: 2000 });
    assert.match(await line.textContent(), /could not be stored/);
    // A store while hidden fails again, and the line stays.
    await setHidden(page, true);
    await setHidden(page, false);
    await pressCode(page, 'Space'); // plays on
    assert.ok(await line.isVisible(), 'still shown after the store on hiding failed');
    const bytes = await download(page, line.getByRole('button', { name: 'Download scores', exact: true }));
    assert.equal(bytes.length, 1740);
    assert.deepEqual(tableNames(bytes).slice(0, 2), ['Zoe', 'Low 1'], 'the download has the unstored name');
    assert.ok(await line.isVisible(), 'still shown while no store has succeeded');

    await page.evaluate(() => {
      window.storageFull = false;
    });
    await setHidden(page, true);
    await line.waitFor({ state: 'hidden', timeout: 2000 }); // gone once a store has succeeded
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
  await withPage(shared.browser, { init: blocked, acceptDownloads: true }, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await waitForState(page, (s) => s.screen === 0, 'the main menu');
    const line = page.locator('#store-failed');
    assert.ok(await line.isVisible(), 'the line is shown');
    const bytes = await download(page, line.getByRole('button', { name: 'Download scores', exact: true }));
    assert.equal(tableNames(bytes)[0], 'Avery B', 'the default tables');
    assert.equal((await stateNow(page)).screen, 0, 'the game goes on');
    // In fullscreen the line is still in sight.
    await page.getByRole('button', { name: 'Fullscreen', exact: true }).click();
    await page.waitForFunction(() => !!document.fullscreenElement);
    const inside = await page.evaluate(() => document.fullscreenElement.contains(document.getElementById('store-failed')));
    assert.ok(inside, 'the line is part of what fullscreen shows');
    assert.ok(await line.isVisible(), 'and shown there');
  });
});

// Without the lock API (a page served over plain http from another
// machine) the stores go on without the lock.
for (const [what, init] of [
  ['', storeLowTable],
  [', without the lock API', `${storeLowTable}\ndelete Navigator.prototype.locks;`],
]) {
  test(`Download scores right after a name entry gives the new name${what}`, async () => {
    await withPage(shared.browser, { init, acceptDownloads: true }, async (page) => {
      await page.goto(`${shared.server.url}/?seed=${SEED}`);
      assert.equal(await page.evaluate(() => 'locks' in navigator), what === '');
      await toNameEntry(page);
      await page.keyboard.type('Kai', { delay: 60 });
      await pressCode(page, 'Enter');
      await page.waitForFunction(() => window.Gulp.typing === false);
      const bytes = await download(page, page.getByRole('button', { name: 'Download scores', exact: true }));
      assert.equal(tableNames(bytes)[0], 'Kai');
      assert.equal(tableNames(await storedScores(page))[0], 'Kai', 'and it is stored');
    });
  });
}
