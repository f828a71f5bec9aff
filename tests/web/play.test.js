// The page played as a player would, in real time: key presses by
// KeyboardEvent.code, finger touches on the on-screen buttons, storage that
// keeps the Hall of Fame, storage that fails, the network gone, and a new
// build served without caching headers.
// What the page shows is compared with the native game's frames.
import assert from 'node:assert/strict';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { before, test } from 'node:test';

import {
  SEED,
  bottomLine,
  decodePng,
  differences,
  menuArea,
  picture,
  repo,
  runNative,
  serve,
  sharedBrowser,
  startGame,
  storeLowTable,
  storedScores,
  topLine,
  touchButton,
  waitForFrame,
  webRoot,
  withPage,
} from './lib.js';

const nameBox = [4, 65, 316, 128];
// The script's key names as KeyboardEvent.code names.
const codes = {
  Up: 'ArrowUp',
  Down: 'ArrowDown',
  Left: 'ArrowLeft',
  Right: 'ArrowRight',
  Space: 'Space',
  Enter: 'Enter',
  Esc: 'Escape',
};
const openTable = 'wait 3\ntap Down\ntap Enter\ntap Enter\nwait 5\n'; // Multiples' Hall of Fame

const shared = sharedBrowser();
let ref; // native frames and the moves of a game that eats two right entries
before(async () => {
  ref = reference();
});

function shot(run, name) {
  return decodePng(readFileSync(join(run.dir, name)));
}

// Plays natively what the tests play in the browser, for its frames and its
// score file: two right entries of the first board, Yes to quitting, a name.
function reference() {
  const first = runNative(`${startGame}state\n`, SEED).json[0];
  const moves = [];
  let at = [1, 1];
  for (let eats = 0; eats < 2; ++eats) {
    const right = [];
    for (let i = 0; i < 30; ++i)
      if (first.board[i].key === first.target && !moves.some((m) => m.cell === i)) right.push(i);
    const dist = (i) => Math.abs(Math.floor(i / 5) - at[0]) + Math.abs((i % 5) - at[1]);
    const cell = right.sort((a, b) => dist(a) - dist(b))[0];
    const to = [Math.floor(cell / 5), cell % 5];
    for (; at[0] < to[0]; ++at[0]) moves.push({ key: 'Right' });
    for (; at[0] > to[0]; --at[0]) moves.push({ key: 'Left' });
    for (; at[1] < to[1]; ++at[1]) moves.push({ key: 'Down' });
    for (; at[1] > to[1]; --at[1]) moves.push({ key: 'Up' });
    moves.push({ key: 'Space', cell });
  }
  const walk = (from, to) =>
    moves
      .slice(from, to)
      .map((m) => `tap ${m.key}\nwait ${m.key === 'Space' ? 22 : 12}\n`)
      .join('');
  const firstEat = moves.findIndex((m) => m.key === 'Space') + 1;
  const played = runNative(
    `wait 3\nshot menu.png\ntap Enter\nwait 5\ntap Enter\nwait 5\nshot board.png\n` +
      `${walk(0, firstEat)}shot one.png\n${walk(firstEat)}shot two.png\n` +
      'tap Esc\nwait 10\ntap Left\nwait 5\ntap Enter\nwait 40\nshot name.png\n' +
      'type Ada\ntap Enter\nwait 10\nshot hof.png\n',
    SEED,
  );
  const table = runNative(`${openTable}shot hof.png\n`, SEED);
  return {
    moves,
    firstEat,
    menu: shot(played, 'menu.png'),
    board: shot(played, 'board.png'),
    one: shot(played, 'one.png'),
    two: shot(played, 'two.png'),
    name: shot(played, 'name.png'),
    hof: shot(played, 'hof.png'),
    defaultHof: shot(table, 'hof.png'),
    scores: readFileSync(join(played.dir, 'hiscores.dat')),
  };
}

// A key held long enough for the game's frames to see both of its events.
async function press(page, key) {
  await page.keyboard.down(codes[key]);
  await page.waitForTimeout(60);
  await page.keyboard.up(codes[key]);
  await page.waitForTimeout(60);
}

async function pressMoves(page, press, moves) {
  for (const m of moves) {
    await press(page, m.key);
    await page.waitForTimeout(m.key === 'Space' ? 400 : 250);
  }
}

// Main menu, Multiples, and the first right entry eaten.
async function playFirstEat(page, press) {
  await waitForFrame(page, ref.menu, menuArea, 'the main menu');
  await press(page, 'Enter');
  await press(page, 'Enter');
  await waitForFrame(page, ref.board, topLine, 'the first board of Multiples');
  await pressMoves(page, press, ref.moves.slice(0, ref.firstEat));
  await waitForFrame(page, ref.one, bottomLine, 'the score after the first right entry');
}

async function openMultiplesTable(page) {
  await waitForFrame(page, ref.menu, menuArea, 'the main menu');
  for (const key of ['Down', 'Enter', 'Enter']) await press(page, key);
}

test('played with the keyboard: a game, a name, the Hall of Fame, kept over a reload', async () => {
  await withPage(shared.browser, { acceptDownloads: true }, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await playFirstEat(page, press);
    await pressMoves(page, press, ref.moves.slice(ref.firstEat));
    await waitForFrame(page, ref.two, bottomLine, 'the score after the second right entry');
    await press(page, 'Esc');
    await page.waitForTimeout(200);
    await press(page, 'Left');
    await press(page, 'Enter');
    await waitForFrame(page, ref.name, nameBox, 'the name entry');
    await page.keyboard.type('Ada', { delay: 60 });
    await press(page, 'Enter');
    await waitForFrame(page, ref.hof, undefined, 'the Hall of Fame with the new name');

    await page.reload();
    await openMultiplesTable(page);
    await waitForFrame(page, ref.hof, undefined, 'the new name after a reload');

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download scores', exact: true }).click(),
    ]);
    assert.equal(download.suggestedFilename(), 'hiscores.dat');
    const bytes = readFileSync(await download.path());
    assert.ok(bytes.equals(ref.scores), 'the downloaded file is the native score file, byte for byte');
  });
});

test('Download recording gives a script that replays natively to the same game', async () => {
  await withPage(shared.browser, { acceptDownloads: true }, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}&tools`);
    await playFirstEat(page, press);
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download recording', exact: true }).click(),
    ]);
    assert.equal(download.suggestedFilename(), 'gulpniks-recording.txt');
    const text = readFileSync(await download.path(), 'latin1');
    assert.match(text, new RegExp(`^seed ${SEED}\nautorepeat off\n`));
    const run = runNative(`${text}wait 40\nshot end.png\nstate\n`, SEED);
    const state = run.json.at(-1);
    assert.equal(state.screen, 1, 'the replay is in the game');
    assert.equal(state.score, 50, 'the replay has eaten the one right entry');
    const diff = differences(shot(run, 'end.png'), ref.one, bottomLine);
    assert.equal(diff.length, 0, 'the replay shows the score and lives the page showed');
  });
});

// Every table holds "Old" names; game 1's first place is "Loaded" with 4250.
function loadedFile() {
  const file = Buffer.alloc(1740);
  for (let r = 0; r < 60; ++r) {
    file.write(r === 0 ? 'Loaded' : 'Old', r * 29, 'latin1');
    file.writeInt32LE(r === 0 ? 4250 : (60 - r) * 50, r * 29 + 25);
  }
  return file;
}

test('Load scores refuses what is no Hall of Fame, and asks before replacing', async () => {
  const png = readFileSync(join(repo, 'web/icon-192.png'));
  const badName = loadedFile();
  badName.write('\x89PNG\0', 29 * 7, 'latin1');
  const badScore = loadedFile();
  badScore.writeInt32LE(564331034, 29 * 3 + 25);
  const cases = [
    ['a PNG', png, /icon\.png is not a Hall of Fame.*bytes/s],
    ['a file one byte short', loadedFile().subarray(0, 1739), /has 1739 bytes/],
    ['a name no game writes', badName, /record 8 holds no name/],
    ['a score no game gives', badScore, /record 4 holds a score \(564331034\)/],
  ];
  await withPage(shared.browser, { init: storeLowTable }, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await waitForFrame(page, ref.menu, menuArea, 'the main menu');
    const before = await storedScores(page);
    const choose = async (name, buffer) => {
      const [chooser] = await Promise.all([
        page.waitForEvent('filechooser'),
        page.getByRole('button', { name: 'Load scores', exact: true }).click(),
      ]);
      const dialog = page.waitForEvent('dialog');
      await chooser.setFiles({ name, mimeType: 'application/octet-stream', buffer });
      return dialog;
    };
    for (const [what, bytes, message] of cases) {
      const dialog = await choose(what === 'a PNG' ? 'icon.png' : 'hiscores.dat', bytes);
      assert.equal(dialog.type(), 'alert', `${what}: only said, not asked`);
      assert.match(dialog.message(), message, what);
      assert.match(dialog.message(), /stays as it is/, what);
      await dialog.accept();
      await page.waitForTimeout(300);
      assert.ok((await storedScores(page)).equals(before), `${what}: nothing stored`);
    }
    // A good file: the question says what each side holds; Cancel keeps, OK replaces.
    let dialog = await choose('hiscores.dat', loadedFile());
    assert.equal(dialog.type(), 'confirm');
    assert.match(dialog.message(), /this browser \(60 names entered in play\) with the one in hiscores\.dat \(60 names/);
    await dialog.dismiss();
    await page.waitForTimeout(300);
    assert.ok((await storedScores(page)).equals(before), 'cancelled: nothing stored');
    dialog = await choose('hiscores.dat', loadedFile());
    await Promise.all([page.waitForEvent('load'), dialog.accept()]);
    assert.ok((await storedScores(page)).equals(loadedFile()), 'the file is stored, byte for byte');
  });
});

test('a score file loaded into the page is the Hall of Fame after a reload', async () => {
  const file = loadedFile();
  const table = runNative(`${openTable}shot t.png\n`, SEED, { 'hiscores.dat': file });
  const want = shot(table, 't.png');
  await withPage(shared.browser, {}, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await waitForFrame(page, ref.menu, menuArea, 'the main menu');
    const [chooser] = await Promise.all([
      page.waitForEvent('filechooser'),
      page.getByRole('button', { name: 'Load scores', exact: true }).click(),
    ]);
    page.on('dialog', (d) => d.accept()); // "Replace the Hall of Fame ...?"
    // The page stores the file, then loads itself again.
    await Promise.all([
      page.waitForEvent('load'),
      chooser.setFiles({ name: 'hiscores.dat', mimeType: 'application/octet-stream', buffer: file }),
    ]);
    await page.reload();
    await openMultiplesTable(page);
    await waitForFrame(page, want, undefined, 'the loaded table');
  });
});

test('with storage disabled the game still plays', async () => {
  // As when site data is blocked: every use of localStorage throws.
  const blocked = () => {
    Object.defineProperty(window, 'localStorage', {
      get() {
        throw new DOMException('The operation is insecure.', 'SecurityError');
      },
    });
  };
  await withPage(shared.browser, { init: blocked }, async (page, context, log) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await playFirstEat(page, press);
    assert.ok(!log.some((l) => l.startsWith('pageerror')), 'no uncaught error');
    assert.ok(log.some((l) => /storage/i.test(l)), 'a line on the console says storage is unavailable');
  });
});

test('after one visit the page loads with the network gone', async () => {
  const own = await serve(); // stopped below, so that nothing can come from it
  try {
    await withPage(shared.browser, {}, async (page, context, log) => {
      await page.goto(`${own.url}/?seed=${SEED}`);
      await waitForFrame(page, ref.menu, menuArea, 'the main menu, online');
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await own.close();
      await context.setOffline(true);
      await page.reload();
      await waitForFrame(page, ref.menu, menuArea, 'the main menu, offline');
      await press(page, 'Enter');
      await press(page, 'Enter');
      await waitForFrame(page, ref.board, topLine, 'a game, offline');
      // The check for a new build failed, as it must offline: the copy is in use.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await page.waitForTimeout(300);
      assert.ok(!log.some((l) => /no offline copy/.test(l)), `the copy in use is no failure: ${log.join('; ')}`);
    });
  } finally {
    await own.close();
  }
});

test('played with touches on the on-screen buttons', async () => {
  const phone = { hasTouch: true, isMobile: true, viewport: { width: 900, height: 500 } };
  await withPage(shared.browser, phone, async (page, context) => {
    const cdp = await context.newCDPSession(page);
    const buttons = { Up: 'Up', Down: 'Down', Left: 'Left', Right: 'Right' };
    Object.assign(buttons, { Space: 'Eat', Enter: 'Enter', Esc: 'Esc' });
    // A finger on the button for 150 ms, as the game sees a short key press.
    const touch = async (p, key) => {
      await touchButton(p, cdp, buttons[key], 150);
      await p.waitForTimeout(60);
    };
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await waitForFrame(page, ref.menu, menuArea, 'the main menu');
    const canvas = picture(await page.locator('canvas').first().boundingBox());
    for (const name of Object.values(buttons)) {
      const box = await page.getByRole('button', { name, exact: true }).boundingBox();
      assert.ok(box, `button ${name} is shown`);
      assert.ok(box.width >= 40 && box.height >= 40, `button ${name} is big enough for a finger`);
      const apart =
        box.x >= canvas.x + canvas.width ||
        box.x + box.width <= canvas.x ||
        box.y >= canvas.y + canvas.height ||
        box.y + box.height <= canvas.y;
      assert.ok(apart, `button ${name} does not cover the board`);
    }
    await playFirstEat(page, touch);
    await touch(page, 'Esc');
    await page.waitForTimeout(200);
    await touch(page, 'Left');
    await touch(page, 'Enter');
    // 50 points enter no table: the Hall of Fame is shown as it was.
    await waitForFrame(page, ref.defaultHof, undefined, 'the Hall of Fame after Yes');
  });
});

test('a new build reaches the visitor past the HTTP cache of a server without Cache-Control', async () => {
  // Two builds in folders of their own, old files as a server keeps them:
  // last modified long ago, which lets the browser reuse them for days.
  const builds = mkdtempSync(join(tmpdir(), 'gulpniks-builds-'));
  const old = join(builds, 'old');
  const now = join(builds, 'new');
  cpSync(webRoot, old, { recursive: true });
  cpSync(webRoot, now, { recursive: true });
  appendFileSync(join(now, 'page.js'), "\nwindow.gulpniksBuild = 'new';\n");
  const sw = join(now, 'sw.js');
  writeFileSync(sw, readFileSync(sw, 'utf8').replace(/var version = '([^']*)'/, "var version = '$1-new'"));
  const longAgo = new Date(Date.now() - 30 * 86400e3);
  for (const dir of [old, now]) for (const f of readdirSync(dir)) utimesSync(join(dir, f), longAgo, longAgo);
  let root = old;
  const own = await serve({}, { root: () => root, lastModified: true });
  try {
    await withPage(shared.browser, {}, async (page) => {
      await page.goto(`${own.url}/?seed=${SEED}`);
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      // Every file fetched once from the network, so that the HTTP cache holds it.
      await page.evaluate(() => Promise.all(['page.js', 'gulpniks.js', 'style.css'].map((f) => fetch(f))));
      root = now;
      await page.reload(); // finds the new worker, which installs the new build
      const taken = () =>
        page.evaluate(async () => {
          const r = await navigator.serviceWorker.getRegistration();
          const names = await caches.keys();
          return !!r?.active && !r.installing && !r.waiting && names.length === 1 && names[0].endsWith('-new');
        });
      for (let i = 0; !(await taken()); ++i) {
        assert.ok(i < 100, 'the new worker has taken over within 10 s');
        await page.waitForTimeout(100);
      }
      await page.reload();
      assert.equal(await page.evaluate(() => window.gulpniksBuild), 'new', 'the next load is the new build');
    });
  } finally {
    await own.close();
    rmSync(builds, { recursive: true, force: true });
  }
});
