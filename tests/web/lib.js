// Shared helpers of the browser tests: the page served on a free port, Chromium
// through playwright-core, native headless runs, and frames read off the page.
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const webRoot = resolve(process.env.GULPNIKS_WEB ?? join(repo, 'build/web'));
export const nativeBin = resolve(process.env.GULPNIKS_BIN ?? join(repo, 'build/release/gulpniks'));
export const W = 320;
export const H = 200;

// What the page tests play: the seed, the screen regions they compare, and
// the script that starts a game of Multiples from the main menu.
export const SEED = 3;
export const menuArea = [52, 0, W - 1, H - 1]; // a menu without its animated creature
export const topLine = [0, 0, W - 1, 12]; // level and rule
export const bottomLine = [0, 188, W - 1, H - 1]; // score and lives
export const startGame = 'wait 3\ntap Enter\nwait 5\ntap Enter\nwait 5\n';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

// A plain static file server on 127.0.0.1 and a free port, as a teacher's
// web server would be: `/` is the page's folder, each extra prefix another folder.
// With lastModified it sends Last-Modified as Python's http.server does, and
// no Cache-Control either, so that browsers may keep files by heuristics;
// root (a function) names the page's folder at each request.
export async function serve(mounts = {}, { root: pageRoot = () => webRoot, lastModified = false } = {}) {
  if (!existsSync(join(webRoot, 'index.html')))
    throw new Error(`${webRoot}/index.html is missing: build the page with scripts/web.sh`);
  const routes = () => Object.entries({ ...mounts, '/': pageRoot() }).sort((a, b) => b[0].length - a[0].length);
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const [prefix, root] = routes().find(([p]) => path.startsWith(p));
    let file = normalize(join(root, path.slice(prefix.length)));
    if (file !== root && !file.startsWith(root + sep)) file = null;
    else if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
    if (!file || !existsSync(file)) {
      res.writeHead(404).end('not found');
      return;
    }
    const headers = { 'content-type': types[extname(file)] ?? 'application/octet-stream' };
    if (lastModified) headers['last-modified'] = statSync(file).mtime.toUTCString();
    res.writeHead(200, headers);
    createReadStream(file).pipe(res);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    close: () =>
      new Promise((ok) => {
        server.close(ok);
        server.closeAllConnections();
      }),
  };
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser'])
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  return '/usr/bin/chromium';
}

// The page's server and a browser for the tests of one file, started before
// them and closed after them: shared.server and shared.browser. With engine
// (engines.js: chromium, firefox or webkit) the browser is that engine's,
// behind the small interface of engines.js; mounts are the server's extra
// folders (see serve).
export function sharedBrowser({ engine, mounts } = {}) {
  const shared = {};
  before(async () => {
    shared.server = await serve(mounts);
    if (engine) {
      const { launchEngine } = await import('./engines.js');
      shared.browser = await launchEngine(engine);
    } else {
      shared.browser = await launch();
    }
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

// Playwright adds --no-sandbox itself; these keep Chromium off the network.
export function launch() {
  return chromium.launch({
    executablePath: findChromium(),
    args: [
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
    ],
  });
}

// Console messages and uncaught errors of a page, for the failure messages.
export function watch(page) {
  const log = [];
  page.on('console', (m) => log.push(`console.${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  return log;
}

// Runs body(page, context, log) on a page of a fresh browser context made
// with options (init: a script run in every document before the page's
// own); the page's console and errors join a failure's message, and the
// context is closed whatever happens.
export async function withPage(browser, { init, ...options }, body) {
  const context = await browser.newContext(options);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const log = watch(page);
  try {
    await body(page, context, log);
  } catch (e) {
    e.message += `\n${log.join('\n')}`;
    throw e;
  } finally {
    await context.close();
  }
}

// Runs the native game headless on a script in a fresh directory holding the
// given files; returns the directory and the state lines, as printed and parsed.
export function runNative(script, seed, files = {}) {
  const dir = mkdtempSync(join(tmpdir(), 'gulpniks-web-'));
  for (const [name, bytes] of Object.entries(files)) writeFileSync(join(dir, name), bytes);
  const file = join(dir, 'script.txt');
  writeFileSync(file, script);
  let out;
  try {
    out = execFileSync(nativeBin, ['--headless', '--seed', String(seed), '--script', file], {
      cwd: dir,
      maxBuffer: 1 << 28,
    });
  } catch (e) {
    throw new Error(`native run failed (${e.status}): ${e.stderr}`);
  }
  const states = out
    .toString()
    .split('\n')
    .filter((l) => l.startsWith('{'));
  return { dir, states, json: states.map((l) => JSON.parse(l)) };
}

export function decodePng(bytes) {
  return PNG.sync.read(Buffer.from(bytes));
}

// The native shots of a run, decoded, by file name.
export function nativeShots(dir) {
  const shots = {};
  for (const f of readdirSync(dir).filter((f) => f.endsWith('.png')))
    shots[f] = decodePng(readFileSync(join(dir, f)));
  return shots;
}

// RGB of the frame's pixel (x, y) in a decoded PNG.
export function pixel(png, x, y) {
  const i = (y * png.width + x) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}

// The 4:3 picture inside a box of the canvas's shape: the whole box when it
// is 4:3 to within the rounding of its size, else letterboxed inside it.
export function picture({ x = 0, y = 0, width, height }) {
  if (Math.abs(width * 3 - height * 4) <= 8) return { x, y, width, height };
  if (width * 3 > height * 4) return { x: x + (width - (height * 4) / 3) / 2, y, width: (height * 4) / 3, height };
  return { x, y: y + (height - (width * 3) / 4) / 2, width, height: (width * 3) / 4 };
}

// The 320 x 200 frame as the player sees it: a screenshot of the page,
// sampled at the centre of every game pixel of the 4:3 picture in the canvas
// (whose box may start between two screen pixels).
export async function grabFrame(page) {
  const box = picture(await page.locator('canvas').first().boundingBox());
  const shot = decodePng(await page.screenshot({ animations: 'disabled' }));
  const { x: left, y: top, width: w, height: h } = box;
  const frame = { width: W, height: H, data: Buffer.alloc(W * H * 4) };
  for (let y = 0; y < H; ++y)
    for (let x = 0; x < W; ++x) {
      const sx = Math.floor(left + ((x + 0.5) * w) / W);
      const sy = Math.floor(top + ((y + 0.5) * h) / H);
      shot.data.copy(frame.data, (y * W + x) * 4, (sy * shot.width + sx) * 4, (sy * shot.width + sx) * 4 + 4);
    }
  return frame;
}

// A finger on the page's on-screen button `name` (its label) for holdMs, through
// the browser's touch input (cdp: a CDP session of the page); with holdMs 0
// the lift is sent right behind the touch, without waiting for its answer.
export async function touchButton(page, cdp, name, holdMs) {
  const box = await page.getByRole('button', { name, exact: true }).boundingBox();
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const start = cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  if (holdMs > 0) {
    await start;
    await page.waitForTimeout(holdMs);
  }
  await Promise.all([start, cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] })]);
}

// Pixels of a region (x0, y0)-(x1, y1), corners included, that differ.
export function differences(a, b, [x0, y0, x1, y1] = [0, 0, W - 1, H - 1]) {
  const out = [];
  for (let y = y0; y <= y1; ++y)
    for (let x = x0; x <= x1; ++x) {
      const p = pixel(a, x, y);
      const q = pixel(b, x, y);
      if (p.some((v, i) => v !== q[i])) out.push({ x, y, got: p, want: q });
    }
  return out;
}

// Polls the page's picture until the region matches the reference frame; on
// failure keeps both frames as PNG files beside the message.
export async function waitForFrame(page, ref, region, what, timeout = 10000) {
  const end = Date.now() + timeout;
  let frame;
  let diff;
  for (;;) {
    frame = await grabFrame(page);
    diff = differences(frame, ref, region);
    if (diff.length === 0) return;
    if (Date.now() > end) break;
    await page.waitForTimeout(100);
  }
  const dir = mkdtempSync(join(tmpdir(), 'gulpniks-web-fail-'));
  writeFileSync(join(dir, 'page.png'), PNG.sync.write(frame));
  writeFileSync(join(dir, 'native.png'), PNG.sync.write(ref));
  const d = diff[0];
  throw new Error(
    `${what}: not shown within ${timeout} ms; ${diff.length} pixels differ, first at ` +
      `(${d.x}, ${d.y}): rgb ${d.got} where the native frame has ${d.want} (frames in ${dir})`,
  );
}

// Makes the page hidden or visible again as switching tabs would: headless
// Chromium never hides a page itself.
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The game's state now, parsed (the page's state hook).
export async function stateNow(page) {
  return JSON.parse(await page.evaluate(() => window.Gulp.stateNow()));
}

// The canvas's own pixels, whatever the page shows over them.
export function canvasPixels(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.toDataURL('image/png');
  });
}

export const scoreKey = 'gulpniks.hiscores';

// A score file of 60 records: name(game, rank) and score(game, rank).
export function scoreFile(name, score) {
  const file = Buffer.alloc(1740);
  for (let g = 1; g <= 6; ++g)
    for (let r = 1; r <= 10; ++r) {
      const at = ((g - 1) * 10 + (r - 1)) * 29;
      file.write(name(g, r), at, 'latin1');
      file.writeInt32LE(score(g, r), at + 25);
    }
  return file;
}

// The names of game 1's table in a score file.
export function tableNames(file, game = 1) {
  const names = [];
  for (let r = 0; r < 10; ++r) {
    const at = ((game - 1) * 10 + r) * 29;
    names.push(file.subarray(at, at + 25).toString('latin1').replace(/\0.*$/s, ''));
  }
  return names;
}

// The Hall of Fame bytes the page has stored (null when none).
export async function storedScores(page) {
  const text = await page.evaluate((k) => localStorage.getItem(k), scoreKey);
  return text === null ? null : Buffer.from(text, 'base64');
}

// Until the page has drawn two more frames: what a resize or a click
// changed is laid out and painted by then.
export function nextFrames(page) {
  return page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done()))),
  );
}

// A key held long enough for the game's frames to see both of its events
// (code: a KeyboardEvent.code name).
export async function pressCode(page, code) {
  await page.keyboard.down(code);
  await page.waitForTimeout(60);
  await page.keyboard.up(code);
  await page.waitForTimeout(60);
}

// Polls the game's state until test(state) holds.
export async function waitForState(page, test, what, timeout = 10000) {
  const end = Date.now() + timeout;
  let s = null;
  for (;;) {
    // Before the program has started there is no state yet.
    s = await stateNow(page).catch(() => null);
    if (s && test(s)) return s;
    if (Date.now() > end) throw new Error(`${what}: not reached within ${timeout} ms (screen ${s?.screen})`);
    await page.waitForTimeout(50);
  }
}

// A table every score enters (all below 0), stored before the page loads
// unless the context has stored one already.
export const lowTable = scoreFile((g, r) => `Low ${r}`, (g, r) => -r);
export const storeLowTable = `if (localStorage.getItem('${scoreKey}') === null)
  localStorage.setItem('${scoreKey}', '${lowTable.toString('base64')}');`;

// From the main menu into Multiples, out again at once with Yes: with the
// low table stored, the name entry.
export async function toNameEntry(page) {
  await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
  await pressCode(page, 'Enter');
  await pressCode(page, 'Enter');
  await waitForState(page, (s) => s.screen === 1, 'the game');
  await pressCode(page, 'Escape');
  await page.waitForTimeout(200);
  await pressCode(page, 'ArrowLeft');
  await pressCode(page, 'Enter');
  await page.waitForFunction(() => window.Gulp.typing === true);
  await page.waitForTimeout(400); // the box's pause before it reads keys
}
