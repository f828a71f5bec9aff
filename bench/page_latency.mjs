// Key press to screen on the web page, beside the bare page (bench/bare_page.cpp
// with ?keys), in Chromium from 127.0.0.1: a key event sent over CDP, then
// the first animation frame after the canvas's picture changed in the
// watched part; both times on the page's clock (the key's from a listener
// that runs before the page's own).
//   node bench/page_latency.mjs [--rounds N] [--runs N] bare=DIR gulpniks=DIR
// For the game: the main menu's Down and, in a game of Multiples, an arrow
// that starts a step. Prints each run's medians, then a table.
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(join(repo, 'tests/web/package.json'))('playwright-core');

let rounds = 60;
let runs = 1;
const pages = {};
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  if (a === '--rounds') rounds = Number(process.argv[++i]);
  else if (a === '--runs') runs = Number(process.argv[++i]);
  else {
    const [label, dir] = a.split('=');
    pages[label] = resolve(dir);
  }
}
if (!pages.bare || !pages.gulpniks)
  throw new Error('usage: page_latency.mjs [--rounds N] [--runs N] bare=DIR gulpniks=DIR');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const label = Object.keys(pages).find((l) => path.startsWith(`/${l}/`));
  const dir = label && pages[label];
  let file = dir && normalize(join(dir, path.slice(label.length + 2)));
  if (file && file !== dir && !file.startsWith(dir + sep)) file = null;
  if (file && existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
  if (!file || !existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
  res.end(readFileSync(file));
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const origin = `http://127.0.0.1:${server.address().port}`;

// In the page: each paint's picture in the watched rows and columns (of the
// 320 x 200 canvas) is summed up; after a key press, the first paint whose
// sum differs from the one shown at the press gets an animation frame, and
// its time less the press's is one result.
const meter = () => {
  const lat = { region: [0, 0, 320, 200], key: 0, atKey: null, shown: null, results: [] };
  window.benchLatency = lat;
  const sum = (d) => {
    const [x0, y0, x1, y1] = lat.region;
    let s = 0;
    for (let y = y0; y < y1; ++y)
      for (let x = x0; x < x1; ++x) {
        const i = (y * 320 + x) * 4;
        s = (s * 31 + d[i] + d[i + 1] * 7 + d[i + 2] * 13) | 0;
      }
    return s;
  };
  window.addEventListener(
    'keydown',
    (e) => {
      if (e.repeat) return;
      lat.key = performance.now();
      lat.atKey = lat.shown;
    },
    true,
  );
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    const r = put.call(this, image, ...rest);
    lat.shown = sum(image.data);
    if (lat.key && lat.shown !== lat.atKey) {
      const key = lat.key;
      lat.key = 0;
      requestAnimationFrame(() => lat.results.push(performance.now() - key));
    }
    return r;
  };
};

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run'],
});

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Presses keys one at a time on a page set up by setup, each a random gap
// after the last; the milliseconds from each press to the frame after its
// change. A game is loaded afresh every perLoad presses, before any Skarbit
// comes to change the creature's row.
async function measure(c) {
  const out = [];
  for (let done = 0; done < rounds; done += c.perLoad ?? rounds)
    out.push(...(await measureLoad(c, Math.min(c.perLoad ?? rounds, rounds - done))));
  return out;
}

async function measureLoad({ path, region, setup = [], keys, gap }, rounds) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  await context.addInitScript(meter);
  const page = await context.newPage();
  try {
    await page.goto(`${origin}${path}`);
    await page.waitForFunction(() => window.benchLatency.shown !== null, null, { timeout: 30000 });
    await sleep(1000);
    for (const k of setup) {
      await page.keyboard.down(k);
      await sleep(60);
      await page.keyboard.up(k);
      await sleep(300);
    }
    await sleep(1500);
    await page.evaluate((r) => {
      window.benchLatency.region = r;
    }, region);
    const out = [];
    let seed = 12345;
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
    for (let i = 0; i < rounds; ++i) {
      const before = await page.evaluate(() => window.benchLatency.results.length);
      const key = keys[i % keys.length];
      await page.keyboard.down(key);
      await page
        .waitForFunction((n) => window.benchLatency.results.length > n, before, { timeout: 1000, polling: 5 })
        .catch(() => {});
      await sleep(30);
      await page.keyboard.up(key);
      const got = await page.evaluate((n) => window.benchLatency.results[n], before);
      if (got !== undefined) out.push(got);
      await sleep(gap[0] + random() * (gap[1] - gap[0]));
    }
    return out;
  } finally {
    await context.close();
  }
}

const quantile = (xs, q) => {
  const v = [...xs].sort((a, b) => a - b);
  return v.length ? v[Math.min(v.length - 1, Math.round(q * (v.length - 1)))] : NaN;
};
const median = (xs) => quantile(xs, 0.5);

const cases = [
  { label: 'bare page', path: '/bare/?keys', region: [0, 0, 320, 200], keys: ['ArrowDown'], gap: [40, 120] },
  { label: 'main menu, Down', path: '/gulpniks/?seed=3', region: [55, 35, 320, 200], keys: ['ArrowDown'], gap: [40, 120] },
  {
    label: 'game, an arrow starts a step',
    path: '/gulpniks/?seed=7',
    region: [0, 45, 320, 86],
    setup: ['Enter', 'Enter'],
    keys: ['ArrowRight', 'ArrowLeft'],
    gap: [400, 480],
    perLoad: 20,
  },
];
const per = Object.fromEntries(cases.map((c) => [c.label, []]));
for (let r = 1; r <= runs; ++r) {
  for (const c of cases) {
    const v = await measure(c);
    const row = { p50: median(v), p95: quantile(v, 0.95), n: v.length };
    per[c.label].push(row);
    console.log(
      `run ${r} ${c.label}: p50 ${row.p50.toFixed(1)} ms, p95 ${row.p95.toFixed(1)} ms (${row.n} of ${rounds})`,
    );
  }
}
await browser.close();
server.close();

const bare = per['bare page'];
const b50 = median(bare.map((x) => x.p50));
const b95 = median(bare.map((x) => x.p95));
console.log(`\npage: key event to the frame after the change, medians of ${runs} runs of ${rounds} presses`);
console.log('| case | p50 | p95 | bare page p50 / p95 | ratio p50 / p95 |');
console.log('|---|---|---|---|---|');
for (const c of cases.slice(1)) {
  const g50 = median(per[c.label].map((x) => x.p50));
  const g95 = median(per[c.label].map((x) => x.p95));
  console.log(
    `| ${c.label} | ${g50.toFixed(1)} ms | ${g95.toFixed(1)} ms | ${b50.toFixed(1)} / ${b95.toFixed(1)} ms | ` +
      `${(g50 / b50).toFixed(2)} x / ${(g95 / b95).toFixed(2)} x |`,
  );
}
