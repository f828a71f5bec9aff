// The page used without a mouse and in fullscreen: a name typed in
// fullscreen from the keyboard and from an on-screen keyboard, Tab through
// the bar's controls and Esc back to the game.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { SEED, pressCode, sharedBrowser, storeLowTable, storedScores, tableNames, toNameEntry, waitForState, withPage } from './lib.js';

const shared = sharedBrowser();

const activeId = (page) => page.evaluate(() => document.activeElement.id);

// The name entry ended and the table stored: its first name.
async function storedFirstName(page) {
  await page.waitForFunction(() => window.Gulp.typing === false);
  await page.evaluate(() => document.dispatchEvent(new Event('freeze')));
  return tableNames(await storedScores(page))[0];
}

test('in fullscreen a name is typed with keys and with an on-screen keyboard', async () => {
  const ways = [
    ['keys', (page) => page.keyboard.type('Ada', { delay: 60 })],
    [
      'an on-screen keyboard',
      async (page, cdp) => {
        await page.getByRole('button', { name: 'Type your name', exact: true }).click();
        for (const letter of 'Bo') await cdp.send('Input.insertText', { text: letter });
      },
    ],
  ];
  for (const [what, type] of ways)
    await withPage(shared.browser, { init: storeLowTable, hasTouch: true }, async (page, context) => {
      const cdp = await context.newCDPSession(page);
      await page.goto(`${shared.server.url}/?seed=${SEED}&touch=1`);
      await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
      await page.getByRole('button', { name: 'Fullscreen', exact: true }).click();
      await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
      await toNameEntry(page);
      assert.equal(await activeId(page), 'typing', `${what}: the field has the keys`);
      await type(page, cdp);
      await page.waitForTimeout(100);
      await pressCode(page, 'Enter');
      assert.equal(await storedFirstName(page), what === 'keys' ? 'Ada' : 'Bo', what);
      assert.equal(await page.evaluate(() => document.fullscreenElement?.id), 'stage', `${what}: still fullscreen`);
    });
});

test('Tab reaches the bar\'s controls in order, Esc and a click give the keys back', async () => {
  await withPage(shared.browser, {}, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
    await page.waitForFunction(() => !document.getElementById('bar').classList.contains('later'));
    assert.equal(await activeId(page), 'canvas', 'the game has the keys');
    const order = [];
    for (let i = 0; i < 4; ++i) {
      await page.keyboard.press('Tab');
      order.push(await activeId(page));
    }
    assert.deepEqual(order, ['fullscreen', 'download', 'load', 'print']);
    for (let i = 0; i < 4; ++i) await page.keyboard.press('Shift+Tab');
    assert.equal(await activeId(page), 'canvas', 'Shift+Tab goes back to the game');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal(await activeId(page), 'download');
    await page.keyboard.press('Escape');
    assert.equal(await activeId(page), 'canvas', 'Esc gives the keys back');
    const s = await page.evaluate(() => window.Gulp.stateNow()).then(JSON.parse);
    assert.equal(s.screen, 0, 'that Esc did not reach the game (the menu is still up)');
    await pressCode(page, 'ArrowDown');
    await waitForState(page, (t) => t.menu_cursor === 1, 'the highlight moved by the next key');

    await page.keyboard.press('Tab');
    assert.equal(await activeId(page), 'fullscreen');
    await page.locator('canvas').click();
    assert.equal(await activeId(page), 'canvas', 'a click on the picture gives the keys back');
  });
});

test('the picture has a live text alternative that says the screen', async () => {
  await withPage(shared.browser, { init: storeLowTable }, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    // What the accessibility tree's live region says, once it says `want`.
    const says = async (want, what) => {
      const region = page.getByRole('status').filter({ hasText: want });
      await region.waitFor({ timeout: 5000 }).catch(() => {});
      assert.equal(await region.count(), 1, `${what}: "${await page.locator('#screen-text').textContent()}"`);
    };
    assert.equal(await page.locator('canvas').getAttribute('aria-describedby'), 'screen-text');
    await says('Play the game! (selected)', 'the main menu');
    await pressCode(page, 'ArrowDown');
    await says('Hall of Fame (selected)', 'the highlight moved');
    await pressCode(page, 'ArrowUp');
    await pressCode(page, 'Enter');
    await says('Multiples (selected)', 'the choice of game');
    await pressCode(page, 'Enter');
    await says(/Level: 1 Multiples of 3[^]*Score: 0 Lives: 3/, 'the game');
    await pressCode(page, 'Escape');
    await says('Are you sure you want to quit?', 'the quit question');
    await pressCode(page, 'ArrowLeft');
    await pressCode(page, 'Enter');
    await page.waitForFunction(() => window.Gulp.typing === true);
    await page.waitForTimeout(400);
    await says('Enter your name:', 'the name entry');
    await page.keyboard.type('Ada', { delay: 60 });
    await says(/Enter your name:\s+Ada/, 'the name typed');
    assert.equal(await page.getByRole('textbox', { name: 'Type your name' }).count(), 1, 'the field is there now');
    await pressCode(page, 'Enter');
    await page.waitForFunction(() => window.Gulp.typing === false);
    assert.equal(await page.getByRole('textbox').count(), 0, 'and out of the tree once the name is in');
  });
});

test('pinch zoom is allowed, but the touch buttons and the picture take no double-tap zoom', async () => {
  await withPage(shared.browser, { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } }, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}&touch=1`);
    const seen = await page.evaluate(() => ({
      viewport: document.querySelector('meta[name=viewport]').content,
      keys: [...document.querySelectorAll('.key, #canvas')].map((k) => getComputedStyle(k).touchAction),
    }));
    assert.doesNotMatch(seen.viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);
    assert.ok(seen.keys.length > 8 && seen.keys.every((t) => t === 'none'), seen.keys.join());
  });
});
