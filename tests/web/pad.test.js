// A gamepad in the browser, as on the desktop: a virtual pad (a stubbed
// navigator.getGamepads) drives a menu and a game, and is unplugged.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { SEED, sharedBrowser, stateNow, waitForState, withPage } from './lib.js';

const shared = sharedBrowser();

// A standard pad whose buttons and axes the test sets through window.pad.
const virtualPad = () => {
  const pad = { index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0] };
  pad.buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
  window.pad = pad;
  window.padPlugged = true;
  navigator.getGamepads = () => [window.padPlugged ? pad : null];
};

async function set(page, change) {
  await page.evaluate(change);
  await page.waitForTimeout(120);
}

test('a virtual gamepad drives the menu and a game, and lets go when unplugged', async () => {
  await withPage(shared.browser, { init: virtualPad }, async (page) => {
    const press = async (b) => {
      await set(page, `window.pad.buttons[${b}].pressed = true`);
      await set(page, `window.pad.buttons[${b}].pressed = false`);
    };
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
    await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
    await press(13); // d-pad down
    await waitForState(page, (s) => s.menu_cursor === 1, 'the highlight on the second entry', 2000);
    await press(12); // d-pad up
    await waitForState(page, (s) => s.menu_cursor === 0, 'back on the first entry', 2000);
    await press(9); // Start: Enter
    await press(0); // A: Space chooses too
    const game = await waitForState(page, (s) => s.screen === 1, 'a game', 3000);
    // The stick held right walks the player on, repeating as a held key does.
    await set(page, 'window.pad.axes[0] = 0.9');
    const walked = await waitForState(page, (s) => s.x >= game.x + 2, "two cells or more to the right", 4000);
    // Unplugged with the stick still held: the key is let go.
    await set(page, 'window.padPlugged = false; window.dispatchEvent(new Event("gamepaddisconnected"))');
    await page.waitForTimeout(400); // a step under way ends
    const stopped = await stateNow(page);
    await page.waitForTimeout(700);
    assert.equal((await stateNow(page)).x, stopped.x, 'no further steps');
    assert.ok(walked.x > game.x);
    await press(1); // B: Esc (the pad is gone: nothing happens)
    assert.equal((await stateNow(page)).quit_choice, stopped.quit_choice);
  });
});
