// Quick taps on the page, as on-screen keyboards, switch software and
// touch screens send them: a press and its release with no pause between,
// from the keyboard, a touch button and a gamepad. Each of twelve taps of
// Down must move the main menu's highlight one entry on. And a held touch
// button or pad direction repeats as a held key does.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { SEED, sharedBrowser, stateNow, touchButton, waitForState, withPage } from './lib.js';

const shared = sharedBrowser();
const menuEntries = 5;
const taps = 12;

// A standard gamepad whose state the test sets; each gamepadconnected
// event makes the page read it at once.
const stubbedPad = () => {
  const pad = { index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0] };
  pad.buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
  navigator.getGamepads = () => [pad];
  // Button b pressed or released, the state read by the page at once.
  window.padSet = (b, pressed) => {
    pad.buttons[b].pressed = pressed;
    window.dispatchEvent(new Event('gamepadconnected'));
  };
  window.padTap = (b) => {
    window.padSet(b, true);
    window.padSet(b, false);
  };
};

// Taps Down `taps` times with tap(page), waiting after each for the
// highlight to move on; then checks that it moves no further.
async function tapsMoveTheMenu(options, tap, what) {
  await withPage(shared.browser, options, async (page, context) => {
    const cdp = await context.newCDPSession(page);
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
    for (let i = 1; i <= taps; ++i) {
      await tap(page, cdp);
      await waitForState(page, (s) => s.menu_cursor === i % menuEntries, `${what}: tap ${i} moved the highlight`, 2000);
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(300);
    const s = await stateNow(page);
    assert.equal(s.screen, 0, `${what}: still the main menu`);
    assert.equal(s.menu_cursor, taps % menuEntries, `${what}: no move beyond the taps`);
  });
}

test('twelve 0 ms key taps of Down move the menu twelve times', async () => {
  await tapsMoveTheMenu({}, (page) => page.keyboard.press('ArrowDown'), 'keyboard');
});

test('twelve touches of Down with no hold move the menu twelve times', async () => {
  const phone = { hasTouch: true, isMobile: true, viewport: { width: 900, height: 500 } };
  await tapsMoveTheMenu(phone, (page, cdp) => touchButton(page, cdp, 'Down', 0), 'touch');
});

test("twelve 0 ms taps of a gamepad's d-pad down move the menu twelve times", async () => {
  await tapsMoveTheMenu({ init: stubbedPad }, (page) => page.evaluate(() => window.padTap(13)), 'gamepad');
});

// The presses of a held Down as the session's recording has them, repeats
// included, and how long it was held by the page's clock (from the first
// event of the press to the first of the release).
async function heldDown(options, hold, what) {
  let result;
  await withPage(shared.browser, options, async (page, context) => {
    const cdp = await context.newCDPSession(page);
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
    await page.evaluate(() => {
      window.heldTimes = [];
      const note = () => window.heldTimes.push(performance.now());
      window.addEventListener('pointerdown', note, true);
      window.addEventListener('pointerup', note, true);
    });
    await hold(page, cdp);
    await page.waitForTimeout(100);
    const lines = (await page.evaluate(() => window.Gulp.recording)).split('\n');
    const up = lines.indexOf('up Down');
    assert.ok(up > 0, `${what}: the release is recorded`);
    const [from, to] = await page.evaluate(() => window.heldTimes);
    result = { presses: lines.slice(0, up).filter((l) => l === 'down Down').length, ms: to - from };
  });
  return result;
}

test('a held touch button and pad direction repeat after 500 ms, then every 33 ms', async () => {
  const phone = { hasTouch: true, isMobile: true, viewport: { width: 900, height: 500 } };
  const touch = (ms) => (page, cdp) => touchButton(page, cdp, 'Down', ms);
  const pad = (ms) => async (page) => {
    await page.evaluate(() => {
      window.heldTimes.push(performance.now());
      window.padSet(13, true);
    });
    await page.waitForTimeout(ms);
    await page.evaluate(() => {
      window.heldTimes.push(performance.now());
      window.padSet(13, false);
    });
  };
  // The press, then a repeat at 500 ms and each 33 ms after it; a timer of
  // the page may come late (a late repeat never brings a burst).
  const want = (ms) => (ms < 500 ? 1 : 2 + Math.floor((ms - 500) / 33));
  for (const [what, options, hold] of [
    ['touch', phone, touch],
    ['gamepad', { init: stubbedPad }, pad],
  ]) {
    for (const holdMs of [300, 1000]) {
      const { presses, ms } = await heldDown(options, hold(holdMs), what);
      const n = want(ms);
      assert.ok(
        presses <= n + 1 && presses >= Math.max(1, n - 3),
        `${what}: held ${ms.toFixed(0)} ms, ${presses} presses where ${n} are due`,
      );
      if (ms < 480) assert.equal(presses, 1, `${what}: held ${ms.toFixed(0)} ms, no repeat yet`);
    }
  }
});
