// The two builds of the page: the folder a web server serves (the program's
// wasm apart, compressed copies beside the files) and the one file that
// plays opened from a disk or memory stick.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import {
  SEED,
  decodePng,
  menuArea,
  repo,
  runNative,
  sharedBrowser,
  startGame,
  topLine,
  waitForFrame,
  webRoot,
  withPage,
} from './lib.js';

const webObj = resolve(process.env.GULPNIKS_WEB_OBJ ?? join(repo, 'build/web-obj'));
const singleFile = resolve(process.env.GULPNIKS_WEB_SINGLE ?? join(repo, 'build/web-single/gulpniks.html'));

const shared = sharedBrowser();
let ref;
before(async () => {
  const run = runNative(`wait 3\nshot menu.png\n${startGame.slice('wait 3\n'.length)}shot board.png\n`, SEED);
  ref = {
    menu: decodePng(readFileSync(join(run.dir, 'menu.png'))),
    board: decodePng(readFileSync(join(run.dir, 'board.png'))),
  };
});

// The main menu, then a game of Multiples started with the keyboard.
async function playToBoard(page) {
  await waitForFrame(page, ref.menu, menuArea, 'the main menu');
  for (const key of ['Enter', 'Enter']) {
    await page.keyboard.down(key);
    await page.waitForTimeout(60);
    await page.keyboard.up(key);
    await page.waitForTimeout(60);
  }
  await waitForFrame(page, ref.board, topLine, 'the first board of Multiples');
}

test('the served page loads its program and wasm as two files and plays', async () => {
  await withPage(shared.browser, {}, async (page) => {
    const fetched = [];
    page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await playToBoard(page);
    assert.ok(fetched.includes('/gulpniks.js'), fetched.join(' '));
    // Asked for once: the early fetch takes the preloaded response.
    assert.equal(fetched.filter((p) => p === '/gulpniks.wasm').length, 1, fetched.join(' '));
  });
  const program = readFileSync(join(webRoot, 'gulpniks.js'), 'latin1');
  assert.ok(!program.includes('base64,AGFzbQ'), 'gulpniks.js holds no wasm');
});

test('a server that sends the wasm as another type still gets the game played', async () => {
  await withPage(shared.browser, {}, async (page, context, log) => {
    await page.route('**/gulpniks.wasm', async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
    });
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await playToBoard(page);
    assert.ok(!log.some((l) => l.startsWith('pageerror')), log.join('\n'));
  });
});

test('a wasm that cannot be had is said, with Play again focused and the bar shown', async () => {
  await withPage(shared.browser, {}, async (page) => {
    await page.route('**/gulpniks.wasm', (route) => route.fulfill({ status: 404, body: 'gone' }));
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await page.getByText('The game cannot start: gulpniks.wasm').waitFor();
    await page.waitForTimeout(300); // past the setup that follows the first frame
    assert.equal(await page.evaluate(() => document.activeElement.id), 'play-again');
    assert.ok(await page.locator('#download').isVisible(), 'the bar\'s buttons are shown');
  });
});

test('each compressed copy in the served folder is its file, byte for byte', () => {
  const names = readdirSync(webRoot);
  for (const name of ['index.html', 'page.js', 'gulpniks.js', 'gulpniks.wasm', 'sw.js']) {
    const file = readFileSync(join(webRoot, name));
    assert.ok(gunzipSync(readFileSync(join(webRoot, `${name}.gz`))).equals(file), `${name}.gz`);
    assert.ok(brotliDecompressSync(readFileSync(join(webRoot, `${name}.br`))).equals(file), `${name}.br`);
  }
  for (const name of names.filter((n) => /\.(gz|br)$/.test(n)))
    assert.ok(names.includes(name.replace(/\.(gz|br)$/, '')), `${name} has its file beside it`);
  const sw = readFileSync(join(webRoot, 'sw.js'), 'utf8');
  assert.ok(sw.includes('"gulpniks.wasm"') && !/\.(gz|br)"/.test(sw), 'the offline copy keeps the files, not their copies');
});

test('the single file plays opened from the disk, loading nothing else', async () => {
  assert.ok(existsSync(singleFile), `${singleFile} is missing: build the page with scripts/web.sh`);
  await withPage(shared.browser, {}, async (page) => {
    const fetched = [];
    page.on('request', (r) => fetched.push(r.url()));
    const url = pathToFileURL(singleFile).href;
    await page.goto(`${url}?seed=${SEED}`);
    await playToBoard(page);
    const others = fetched.filter((u) => !u.startsWith(url) && !u.startsWith('data:'));
    assert.deepEqual(others, [], 'nothing but the file itself is loaded');
  });
});

test('the installed app turns with the device, so that phones get the upright layout', () => {
  const manifest = JSON.parse(readFileSync(join(webRoot, 'manifest.webmanifest'), 'utf8'));
  assert.ok(['any', undefined].includes(manifest.orientation), `orientation ${manifest.orientation}`);
});

test('Asyncify instruments the waits and what leads to them, not what never waits', () => {
  const list = readFileSync(join(webObj, 'sleepers.txt'), 'utf8').split('\n');
  const has = (name) => list.some((line) => line.startsWith(name));
  // The page's waits, the game's calls that reach them, and the Hall of
  // Fame's save, which waits for the page's lock.
  for (const name of [
    '(anonymous namespace)::browser_host::present(',
    '(anonymous namespace)::browser_host::wait_event()',
    '(anonymous namespace)::page_headless_host::present(',
    '(anonymous namespace)::recording_host::present(',
    '(anonymous namespace)::page_store::save(',
    'plat_delay(int)',
    'run_program(',
    'save_scores()',
  ]) {
    assert.ok(has(name), `${name} is instrumented`);
  }
  // Never on the stack of a wait: the state line's writer (its JSON
  // serializer's virtual calls share their places in the vtables with the
  // host's calls), the key routing and the hosts' destructors.
  for (const name of [
    'state_dump()',
    'plat_state_json()',
    'nlohmann::',
    'plat_key_event(',
    'tap_hold::',
    '(anonymous namespace)::browser_host::~browser_host()',
    'make_page_headless_host(',
  ]) {
    assert.ok(!has(name), `${name} is not instrumented`);
  }
});

test('a program whose Asyncify list lacks a function that can sleep fails to build', () => {
  assert.ok(existsSync(join(webObj, 'sleepers.txt')), `${webObj} holds no build of the page: run scripts/web.sh`);
  // The list without the functions that wait directly (page_wait's callers).
  const run = spawnSync('cmake', ['--build', webObj, '--target', 'gulpniks-missing-sleeper'], {
    encoding: 'utf8',
    env: { ...process.env, NODE_PATH: process.env.NODE_PATH ?? '/usr/share/nodejs' },
  });
  const out = `${run.stdout}${run.stderr}`;
  assert.notEqual(run.status, 0, out);
  assert.match(out, /can reach a sleep \(.*page_wait.*\) but are not instrumented by Asyncify/);
  assert.match(out, /browser_host::wait_event\(\)/);
  assert.ok(!existsSync(join(webObj, 'gulpniks-missing-sleeper.js')), 'the failed program is not left behind');
});
