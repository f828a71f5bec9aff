// The page in each browser engine a school has, behind one small interface
// for the tests that run in all of them: Debian's Chromium (playwright-core),
// Firefox ESR over WebDriver BiDi (puppeteer-core, no downloaded browser)
// and WebKitGTK (WebKitWebDriver driving MiniBrowser in a private Xvfb, over
// the W3C WebDriver protocol, spoken here with fetch).
//
// launchEngine(name) gives { name, version, newPage(), close() }; a page is
// a fresh browser profile (its own storage) with goto, reload, evaluate(fn,
// arg), down/up/press(code) and type(text) (code: a KeyboardEvent.code
// name), setViewport(width, height) (the page's own size) and close.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';

import puppeteer from 'puppeteer-core';

import { launch } from './lib.js';

export const engineNames = ['chromium', 'firefox', 'webkit'];

const firefoxBinary = process.env.FIREFOX ?? '/usr/bin/firefox-esr';
const miniBrowser = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const holdMs = 60;
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// A key held long enough for the game's frames to see both of its events.
async function pressWith(page, code) {
  await page.down(code);
  await sleep(holdMs);
  await page.up(code);
  await sleep(holdMs);
}

// --- Chromium, through playwright-core -------------------------------------
async function chromiumEngine() {
  const browser = await launch();
  return {
    version: browser.version(),
    async newPage() {
      const context = await browser.newContext();
      const page = await context.newPage();
      return {
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        down: (code) => page.keyboard.down(code),
        up: (code) => page.keyboard.up(code),
        press(code) {
          return pressWith(this, code);
        },
        type: (text) => page.keyboard.type(text, { delay: holdMs }),
        setViewport: (width, height) => page.setViewportSize({ width, height }),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// --- Firefox, through puppeteer-core over WebDriver BiDi --------------------
// puppeteer's key names: KeyboardEvent.key for letters and Space.
const puppeteerKey = (code) => (code === 'Space' ? ' ' : /^Key[A-Z]$/.test(code) ? code.slice(3).toLowerCase() : code);

async function firefoxEngine() {
  if (!existsSync(firefoxBinary)) throw new Error(`${firefoxBinary} is missing: scripts/deps.sh web-test installs firefox-esr`);
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath: firefoxBinary, headless: true });
  return {
    version: await browser.version(),
    async newPage() {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      return {
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        down: (code) => page.keyboard.down(puppeteerKey(code)),
        up: (code) => page.keyboard.up(puppeteerKey(code)),
        press(code) {
          return pressWith(this, code);
        },
        type: (text) => page.keyboard.type(text, { delay: holdMs }),
        setViewport: (width, height) => page.setViewport({ width, height }),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// --- WebKitGTK, through WebKitWebDriver --------------------------------------
// WebDriver's key values (its private-use characters) for the codes used.
const webdriverKeys = {
  Enter: '\uE007',
  Escape: '\uE00C',
  Space: ' ',
  Backspace: '\uE003',
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
  ArrowDown: '\uE015',
};
const webdriverKey = (code) => webdriverKeys[code] ?? (/^Key[A-Z]$/.test(code) ? code.slice(3).toLowerCase() : code);

// A private X server on a display it picks itself; resolves with its number.
function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '2000x1300x24', '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  const display = new Promise((ok, fail) => {
    xvfb.stdio[3].once('data', (d) => ok(String(d).trim()));
    xvfb.once('error', fail);
    xvfb.once('exit', (status) => fail(new Error(`Xvfb ended with status ${status}`)));
  });
  return { xvfb, display };
}

async function webkitEngine() {
  if (!existsSync(miniBrowser)) throw new Error(`${miniBrowser} is missing: scripts/deps.sh web-test installs webkit2gtk-driver`);
  const { xvfb, display } = startXvfb();
  const env = { ...process.env, DISPLAY: `:${await display}` };
  // The driver on a free port: it says which it took, or fails to bind.
  let driver;
  let base;
  for (let attempt = 0; !base && attempt < 20; ++attempt) {
    const port = 20000 + Math.floor(Math.random() * 30000);
    driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: 'ignore' });
    for (let i = 0; i < 50 && !base; ++i) {
      await sleep(100);
      if (driver.exitCode !== null) break;
      base = await fetch(`http://127.0.0.1:${port}/status`)
        .then((r) => (r.ok ? `http://127.0.0.1:${port}` : undefined))
        .catch(() => undefined);
    }
    if (!base) driver.kill();
  }
  if (!base) {
    xvfb.kill();
    throw new Error('WebKitWebDriver did not start');
  }
  async function call(method, path, body) {
    const r = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await r.json();
    if (answer.value && answer.value.error) throw new Error(`WebDriver ${path}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  }
  const capabilities = {
    alwaysMatch: {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
    },
  };
  const sessions = new Set();
  let version = '';
  async function newPage() {
    const session = await call('POST', '/session', { capabilities });
    version = session.capabilities.browserVersion;
    const at = `/session/${session.sessionId}`;
    sessions.add(at);
    const keys = (actions) => call('POST', `${at}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions }] });
    return {
      goto: (url) => call('POST', `${at}/url`, { url }),
      reload: () => call('POST', `${at}/refresh`, {}),
      // The function and its argument as the W3C's script, which the
      // driver awaits when it gives a promise.
      evaluate: (fn, arg) =>
        call('POST', `${at}/execute/sync`, { script: `return (${fn}).apply(null, arguments)`, args: [arg ?? null] }),
      down: (code) => keys([{ type: 'keyDown', value: webdriverKey(code) }]),
      up: (code) => keys([{ type: 'keyUp', value: webdriverKey(code) }]),
      press(code) {
        return pressWith(this, code);
      },
      async type(text) {
        for (const c of text) {
          await keys([{ type: 'keyDown', value: c }, { type: 'pause', duration: holdMs }, { type: 'keyUp', value: c }]);
          await sleep(holdMs);
        }
      },
      // The window is the page and MiniBrowser's toolbar: the page's size
      // is set, then the window corrected by what the page got.
      async setViewport(width, height) {
        let w = width;
        let h = height + 38;
        for (let i = 0; i < 3; ++i) {
          await call('POST', `${at}/window/rect`, { width: w, height: h });
          await sleep(100);
          const [iw, ih] = await call('POST', `${at}/execute/sync`, { script: 'return [innerWidth, innerHeight]', args: [] });
          if (iw === width && ih === height) return;
          w += width - iw;
          h += height - ih;
        }
        throw new Error(`WebKit: the page cannot be made ${width} x ${height}`);
      },
      async close() {
        sessions.delete(at);
        await call('DELETE', at).catch(() => {});
      },
    };
  }
  // A first session says the version.
  const first = await newPage();
  await first.close();
  return {
    version,
    newPage,
    async close() {
      // Sessions end before the driver does, so that no MiniBrowser is left.
      for (const at of sessions) await call('DELETE', at).catch(() => {});
      driver.kill();
      xvfb.kill();
    },
  };
}

export async function launchEngine(name) {
  const make = { chromium: chromiumEngine, firefox: firefoxEngine, webkit: webkitEngine }[name];
  if (!make) throw new Error(`no engine ${name}: one of ${engineNames.join(', ')}`);
  return { name, ...(await make()) };
}
