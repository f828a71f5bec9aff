// Quick taps on the page, as on-screen keyboards, switch software and
// touch screens send them: a press and its release with no pause between,
// from the keyboard, a touch button and a gamepad. Each of twelve taps of
// Down must move the main menu's highlight one entry on.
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
  // Button b pressed and released, each state read by the page.
  window.padTap = (b) => {
    pad.buttons[b].pressed = true;
    window.dispatchEvent(new Event('gamepadconnected'));
    pad.buttons[b].pressed = false;
    window.dispatchEvent(new Event('gamepadconnected'));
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
