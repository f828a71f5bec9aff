// The web page's cost beside a bare emscripten page (bench/bare_page.cpp),
// loaded cold in Chromium from 127.0.0.1, runs interleaved:
//   node bench/web_page.mjs [--runs N] [--window MS] LABEL=DIR ...
// The label `bare` is the bare page; any other is a build of the game's page.
// For each it prints the bytes fetched (gzip -9 and brotli, or the .gz/.br
// files beside them), the first lit pixel (ms from navigation, median) and the
// main thread's share of a core (CDP TaskDuration over the window, median):
// for the game on the main menu, on Multiples' Hall of Fame table and while
// the creature walks in a game of Multiples; for the bare page while it paints.
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..');
// playwright-core is the browser tests' package (npm ci in tests/web).
const { chromium } = createRequire(join(repo, 'tests/web/package.json'))('playwright-core');

let runs = 5;
let windowMs = 4000;
const pages = [];
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  if (a === '--runs') runs = Number(process.argv[++i]);
  else if (a === '--window') windowMs = Number(process.argv[++i]);
  else {
    const [label, dir] = a.split('=');
    pages.push({ label, dir: resolve(dir) });
  }
}
if (!pages.length) throw new Error('usage: web_page.mjs [--runs N] [--window MS] LABEL=DIR ...');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// Serves /LABEL/... from each page's folder, as plain files, and notes every
// path asked for (the service worker's fetches included).
let fetched = new Set();
const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const p = pages.find((x) => path.startsWith(`/${x.label}/`));
  let file = p && normalize(join(p.dir, path.slice(p.label.length + 2)));
  if (file && file !== p.dir && !file.startsWith(p.dir + sep)) file = null;
  if (file && existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
  if (!file || !existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  fetched.add(file);
  res.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
  res.end(readFileSync(file));
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const origin = `http://127.0.0.1:${server.address().port}`;

function compressed(file, ext, pack) {
  return existsSync(file + ext) ? statSync(file + ext).size : pack(readFileSync(file)).length;
}
const gz = (f) => compressed(f, '.gz', (b) => gzipSync(b, { level: 9 }));
const br = (f) =>
  compressed(f, '.br', (b) => brotliCompressSync(b, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }));

// Counts the canvas's paints and notes the first one with a lit pixel.
const meter = () => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.benchPaints = 0;
  window.benchLit = 0;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    ++window.benchPaints;
    if (!window.benchLit) {
      const d = image.data;
      for (let i = 0; i < d.length; i += 4)
        if (d[i] | d[i + 1] | d[i + 2]) {
          window.benchLit = performance.now();
          break;
        }
    }
    return put.call(this, image, ...rest);
  };
};

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run'],
});

// Main-thread share of a core over the window, and paints a second; act(end)
// plays meanwhile.
async function share(page, cdp, act = null) {
  const task = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = await task();
  const p0 = await page.evaluate(() => window.benchPaints);
  const w0 = Date.now();
  if (act) await act(w0 + windowMs);
  else await page.waitForTimeout(windowMs);
  const t1 = await task();
  const p1 = await page.evaluate(() => window.benchPaints);
  const secs = (Date.now() - w0) / 1000;
  return { cpu: ((t1 - t0) / secs) * 100, fps: (p1 - p0) / secs };
}

async function press(page, code) {
  await page.keyboard.down(code);
  await page.waitForTimeout(60);
  await page.keyboard.up(code);
  await page.waitForTimeout(60);
}

// One cold load (a fresh context: no HTTP cache, no service worker) up to
// its first lit pixel; then steps(page, cdp) on it.
async function load(p, steps) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  await context.addInitScript(meter);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  fetched = new Set();
  try {
    await page.goto(`${origin}/${p.label}/${p.label === 'bare' ? '' : '?seed=3'}`);
    await page.waitForFunction(() => window.benchLit > 0, null, { timeout: 30000 });
    const lit = await page.evaluate(() => window.benchLit);
    await page.waitForTimeout(1500);
    const files = [...fetched];
    const out = { lit, gz: files.reduce((s, f) => s + gz(f), 0), br: files.reduce((s, f) => s + br(f), 0) };
    Object.assign(out, await steps(page, cdp));
    return out;
  } finally {
    await context.close();
  }
}

const samples = Object.fromEntries(pages.map((p) => [p.label, []]));
for (let r = 1; r <= runs; ++r) {
  for (const p of pages) {
    let s;
    if (p.label === 'bare') {
      s = await load(p, async (page, cdp) => {
        const paint = await share(page, cdp);
        return { menu: paint, table: paint, play: paint };
      });
      // A second cold load, so that both pages' first lit pixel is a median
      // of as many loads.
      s.lit2 = (await load(p, async () => ({}))).lit;
    } else {
      s = await load(p, async (page, cdp) => {
        const menu = await share(page, cdp);
        for (const k of ['ArrowDown', 'Enter', 'Enter']) await press(page, k);
        await page.waitForTimeout(1000);
        return { menu, table: await share(page, cdp) };
      });
      const played = await load(p, async (page, cdp) => {
        for (const k of ['Enter', 'Enter']) await press(page, k);
        await page.waitForTimeout(1500);
        // The creature walks right and back, a step every 300 ms or so.
        const walk = async (end) => {
          for (let i = 0; Date.now() < end; ++i) {
            await press(page, i % 4 < 2 ? 'ArrowRight' : 'ArrowLeft');
            await page.waitForTimeout(Math.max(0, Math.min(180, end - Date.now())));
          }
        };
        return { play: await share(page, cdp, walk) };
      });
      s.play = played.play;
      s.lit2 = played.lit;
    }
    samples[p.label].push(s);
    const f = (x) => `${x.cpu.toFixed(1)} % (${x.fps.toFixed(0)}/s)`;
    console.log(
      `run ${r} ${p.label}: ${(s.gz / 1024).toFixed(1)} KB gzip, lit ${s.lit.toFixed(0)} ms, ` +
        `menu ${f(s.menu)}, table ${f(s.table)}, playing ${f(s.play)}`,
    );
  }
}
await browser.close();
server.close();

const median = (xs) => {
  const v = [...xs].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const rows = pages.map((p) => {
  const s = samples[p.label];
  return {
    label: p.label,
    gz: median(s.map((x) => x.gz)) / 1024,
    br: median(s.map((x) => x.br)) / 1024,
    lit: median(s.flatMap((x) => (x.lit2 ? [x.lit, x.lit2] : [x.lit]))),
    menu: median(s.map((x) => x.menu.cpu)),
    table: median(s.map((x) => x.table.cpu)),
    play: median(s.map((x) => x.play.cpu)),
  };
});
const bare = rows.find((r) => r.label === 'bare');
console.log(`\nmedians of ${runs} runs, ${windowMs} ms windows; the bare page's share is while it paints:`);
console.log('| page | fetched, gzip | brotli | first lit pixel | main menu | Hall of Fame table | playing |');
console.log('|---|---|---|---|---|---|---|');
for (const r of rows) {
  const x = (v, b) => (bare && r !== bare ? ` (${(v / b).toFixed(2)} x)` : '');
  console.log(
    `| ${r.label} | ${r.gz.toFixed(1)} KB | ${r.br.toFixed(1)} KB | ${r.lit.toFixed(0)} ms${x(r.lit, bare?.lit)} | ` +
      `${r.menu.toFixed(1)} %${x(r.menu, bare?.menu)} | ${r.table.toFixed(1)} %${x(r.table, bare?.menu)} | ` +
      `${r.play.toFixed(1)} %${x(r.play, bare?.menu)} |`,
  );
}
