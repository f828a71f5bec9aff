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
      await page.waitForFunction(() => document.fullscreenElement?.id === 'game');
      await toNameEntry(page);
      assert.equal(await activeId(page), 'typing', `${what}: the field has the keys`);
      await type(page, cdp);
      await page.waitForTimeout(100);
      await pressCode(page, 'Enter');
      assert.equal(await storedFirstName(page), what === 'keys' ? 'Ada' : 'Bo', what);
      assert.equal(await page.evaluate(() => document.fullscreenElement?.id), 'game', `${what}: still fullscreen`);
    });
});

test('Tab reaches the bar\'s controls in order, Esc and a click give the keys back', async () => {
  await withPage(shared.browser, {}, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
    await page.waitForFunction(() => !document.getElementById('bar').classList.contains('later'));
    assert.equal(await activeId(page), 'canvas', 'the game has the keys');
    const order = [];
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press('Tab');
      order.push(await activeId(page));
    }
    assert.deepEqual(order, ['fullscreen', 'download', 'load']);
    await page.keyboard.press('Shift+Tab');
    assert.equal(await activeId(page), 'download', 'Shift+Tab goes back');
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
