// The tests every engine runs (engines.js): the parity script's state lines
// and frames, a game played with keys and a name typed, the Hall of Fame
// kept over a reload, play with the server gone, the pause while hidden,
// and the layout at the sizes of phones, tablets and monitors. Each
// engine's file (engine_*.test.js) calls engineTests with its name.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { SEED, decodePng, differences, lowTable, nativeShots, runNative, scoreKey, serve, sharedBrowser, tableNames } from './lib.js';

const here = dirname(fileURLToPath(import.meta.url));
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Polls fn in the page until it gives something true; that is returned.
async function until(page, fn, what, timeout = 15000, arg = null) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await page.evaluate(fn, arg).catch((e) => ({ error: e.message }));
    if (last && !last.error) return last;
    if (Date.now() > end) throw new Error(`${what}: not within ${timeout} ms (${JSON.stringify(last)})`);
    await sleep(50);
  }
}

// The game's state once test(state) holds (test: a function's source).
function stateWhen(page, test, what, timeout) {
  return until(
    page,
    (src) =>
      window.Gulp && window.Gulp.stateNow
        ? window.Gulp.stateNow()
            .then((line) => JSON.parse(line))
            .then((s) => (new Function('s', `return (${src})(s)`)(s) ? s : null))
            .catch(() => null)
        : null,
    what,
    timeout,
    String(test),
  );
}

const mainMenu = (page) => stateWhen(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');

// The page's Hall of Fame, stored before the game reads it: stored, then loaded again.
async function storeTable(page, url, file) {
  await page.goto(url);
  await mainMenu(page);
  await page.evaluate(([k, v]) => localStorage.setItem(k, v), [scoreKey, file.toString('base64')]);
  await page.reload();
  await mainMenu(page);
}

const stored = async (page) =>
  Buffer.from((await page.evaluate((k) => localStorage.getItem(k), scoreKey)) ?? '', 'base64');

// Each element shown that lies partly outside the viewport, and each button
// whose label does not fit it.
function layoutFaults() {
  const out = [];
  for (const el of document.querySelectorAll('body *')) {
    const r = el.getBoundingClientRect();
    if (r.width === 0 || r.height === 0 || getComputedStyle(el).visibility === 'hidden') continue;
    if (r.left < -0.5 || r.top < -0.5 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5)
      out.push(`${el.tagName.toLowerCase()}#${el.id} outside`);
  }
  for (const b of document.querySelectorAll('button'))
    if (b.offsetParent && (b.scrollWidth > b.clientWidth + 1 || b.scrollHeight > b.clientHeight + 1))
      out.push(`${b.id} "${b.textContent}" cut`);
  const bar = document.getElementById('bar').getBoundingClientRect();
  if (bar.height >= 40) out.push('the bar is more than a line');
  return out;
}

const sizes = [
  [320, 568],
  [360, 740],
  [390, 844],
  [844, 390],
  [740, 300],
  [768, 1024],
  [1280, 800],
  [1920, 1080],
];

export function engineTests(name) {
  describe(name, () => {
    const shared = sharedBrowser({ engine: name, mounts: { '/test-data/': here } });
    const script = readFileSync(join(here, 'parity.txt'), 'utf8');
    let native;
    before(() => {
      native = runNative(script, SEED);
    });

    // With the page in each test, closed whatever happens.
    async function onPage(body) {
      const page = await shared.browser.newPage();
      try {
        await body(page);
      } finally {
        await page.close();
      }
    }

    test(`${name}: the page in test mode gives the native state lines and frames`, async () => {
      await onPage(async (page) => {
        await page.setViewport(1280, 800);
        await page.goto(`${shared.server.url}/?seed=${SEED}&script=/test-data/parity.txt`);
        await until(page, () => window.gulpniksDone === true || window.gulpniksError, 'the script played', 180000);
        const lines = (await page.evaluate(() => window.gulpniksStates)).map((l) => l.replace(/\r?\n$/, ''));
        assert.equal(lines.length, native.states.length, 'number of state lines');
        lines.forEach((l, i) => assert.equal(l, native.states[i], `state line ${i + 1}`));
        const shots = await page.evaluate(() => window.gulpniksShots);
        const want = nativeShots(native.dir);
        assert.deepEqual(Object.keys(shots).sort(), Object.keys(want).sort(), 'the shots taken');
        for (const [file, png] of Object.entries(want)) {
          const diff = differences(decodePng(Buffer.from(shots[file], 'base64')), png);
          assert.equal(diff.length, 0, `${file}: ${diff.length} pixels differ`);
        }
        console.log(`# ${name} ${shared.browser.version}: ${lines.length} state lines, ${Object.keys(want).length} shots equal`);
      });
    });

    test(`${name}: a game played with keys, a name typed, the Hall of Fame kept over a reload`, async () => {
      await onPage(async (page) => {
        await page.setViewport(1280, 800);
        await storeTable(page, `${shared.server.url}/?seed=${SEED}`, lowTable);
        await page.press('Enter');
        await page.press('Enter');
        const game = await stateWhen(page, (s) => s.screen === 1 && s.game_type === 1, 'a game of Multiples');
        assert.equal(game.lives, 3);
        await page.press('ArrowRight'); // a step on the board
        await stateWhen(page, (s) => s.x === 2, 'the step to the right');
        await page.press('Escape');
        await sleep(200);
        await page.press('ArrowLeft');
        await page.press('Enter');
        await until(page, () => window.Gulp.typing === true, 'the name entry');
        await sleep(400);
        await page.type('Ada');
        await page.press('Enter');
        await until(page, () => window.Gulp.typing === false, 'the end of the name entry');
        await until(page, () => true, 'a moment');
        const names = tableNames(await stored(page));
        assert.equal(names[0], 'Ada', `the name is stored first (${names})`);
        await page.reload();
        const s = await mainMenu(page);
        assert.equal(s.hs[0][0].name, 'Ada', 'the name after a reload');
        assert.equal(s.hs[0][1].name, 'Low 1');
      });
    });

    test(`${name}: hidden, the game stands still; shown, a key plays on`, async () => {
      await onPage(async (page) => {
        await page.setViewport(1280, 800);
        await page.goto(`${shared.server.url}/?seed=${SEED}`);
        await mainMenu(page);
        await page.press('Enter');
        await page.press('Enter');
        await stateWhen(page, (s) => s.screen === 1, 'the game');
        const setHidden = (h) => {
          Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
          Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
          document.dispatchEvent(new Event('visibilitychange'));
          return true;
        };
        await page.evaluate(setHidden, true);
        await sleep(100);
        const still = await stateWhen(page, () => true, 'the state');
        await sleep(700);
        await page.evaluate(setHidden, false);
        await sleep(300);
        const after = await stateWhen(page, () => true, 'the state');
        assert.equal(after.frame, still.frame, 'no frame while hidden and after');
        assert.ok(await page.evaluate(() => !document.getElementById('paused').hidden), 'the pause line is shown');
        await page.press('Space');
        await until(page, () => document.getElementById('paused').hidden, 'the pause ended');
        await stateWhen(page, (s) => s.frame > 0, 'the game');
        const on = await stateWhen(page, () => true, 'the state');
        assert.ok(on.frame > still.frame, 'the game plays on');
        assert.equal(on.eat_count, 0, 'the key that ended the pause ate nothing');
      });
    });

    test(`${name}: after one visit the page plays with the server gone`, async () => {
      const own = await serve();
      try {
        await onPage(async (page) => {
          await page.setViewport(1280, 800);
          await page.goto(`${own.url}/?seed=${SEED}`);
          await mainMenu(page);
          await until(page, () => navigator.serviceWorker.ready.then(() => true), 'the offline copy', 30000);
          await own.close();
          await page.reload();
          await mainMenu(page);
          await page.press('Enter');
          await page.press('Enter');
          await stateWhen(page, (s) => s.screen === 1, 'a game, offline');
        });
      } finally {
        await own.close();
      }
    });

    test(`${name}: at phone, tablet and monitor sizes nothing is outside the page or cut`, async () => {
      await onPage(async (page) => {
        const url = `${shared.server.url}/?seed=${SEED}&touch=1`;
        await page.goto(url);
        await mainMenu(page);
        const framed = [];
        for (const [width, height] of sizes) {
          const ok = await page.setViewport(width, height).then(
            () => true,
            () => false,
          );
          if (!ok) {
            framed.push([width, height]); // narrower than the window can be
            continue;
          }
          await sleep(150);
          assert.deepEqual(await page.evaluate(layoutFaults), [], `${width} x ${height}`);
        }
        // Those in a frame of their size, which is their page's viewport.
        for (const [width, height] of framed) {
          await page.setViewport(1280, 1100);
          const src = encodeURIComponent(url);
          await page.goto(`${shared.server.url}/test-data/frame.html?w=${width}&h=${height}&src=${src}`);
          const faults = await until(
            page,
            (check) => {
              const w = document.getElementById('sized')?.contentWindow;
              if (!w || !w.Gulp || !w.Gulp.firstFrameAt || w.document.getElementById('bar').classList.contains('later'))
                return null;
              return { faults: w.eval(`(${check})()`), size: [w.innerWidth, w.innerHeight] };
            },
            `the page in a frame of ${width} x ${height}`,
            15000,
            String(layoutFaults),
          );
          await sleep(300); // its layout settled
          const settled = await page.evaluate((check) => {
            const w = document.getElementById('sized').contentWindow;
            return { faults: w.eval(`(${check})()`), size: [w.innerWidth, w.innerHeight] };
          }, String(layoutFaults));
          assert.ok(faults.size, 'the frame was read');
          assert.deepEqual(settled, { faults: [], size: [width, height] }, `${width} x ${height}, in a frame`);
        }
      });
    });
  });
}
