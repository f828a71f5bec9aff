// A hidden page stands the game still and plays on where it was: in a game
// and in the middle of a name entry, by the game's state and by the canvas's
// pixels; the key or tap that plays on reaches nothing else.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  SEED,
  canvasPixels,
  pressCode,
  setHidden,
  sharedBrowser,
  stateNow,
  storeLowTable,
  storedScores,
  tableNames,
  toNameEntry,
  waitForState,
  withPage,
} from './lib.js';

const shared = sharedBrowser();

const pauseShown = (page) => page.locator('#paused').isVisible();

// The page hidden for a while and shown again: the game stood still all
// along and still does, its frame as it was, the pause's line over it.
async function hideAndShow(page, hide, show) {
  await hide();
  const still = await stateNow(page);
  const pixels = await canvasPixels(page);
  await page.waitForTimeout(700);
  await show();
  await page.waitForTimeout(300);
  assert.deepEqual(await stateNow(page), still, 'the state is as it was when hidden');
  assert.equal(await canvasPixels(page), pixels, 'the frame is as it was when hidden');
  assert.ok(await pauseShown(page), 'the pause line is shown');
  assert.match(await page.locator('#paused').textContent(), /^Paused: press a key or tap to play on$/);
  return still;
}

test('hidden in a game, it stands still and plays on at a key that moves nothing', async () => {
  await withPage(shared.browser, {}, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
    await pressCode(page, 'Enter');
    await pressCode(page, 'Enter');
    await waitForState(page, (s) => s.screen === 1 && s.frame > 60, 'a game under way');
    const still = await hideAndShow(
      page,
      () => setHidden(page, true),
      () => setHidden(page, false),
    );
    await pressCode(page, 'ArrowRight');
    assert.ok(!(await pauseShown(page)), 'the pause line is gone');
    const on = await waitForState(page, (s) => s.frame > still.frame + 20, 'the game going on');
    assert.deepEqual([on.screen, on.score, on.lives, on.level], [1, 0, 3, still.level], 'the same game');
    assert.deepEqual([on.x, on.y], [still.x, still.y], 'the key that played on did not move the player');
    assert.deepEqual(on.board, still.board, 'the same board');
  });
});

test('hidden during a name entry, the half-typed name is kept and the entry goes on', async () => {
  await withPage(shared.browser, { init: storeLowTable }, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await toNameEntry(page);
    await page.keyboard.type('Al', { delay: 60 });
    await page.waitForTimeout(100);
    const event = (type) =>
      page.evaluate((t) => window.dispatchEvent(new PageTransitionEvent(t, { persisted: true })), type);
    await hideAndShow(
      page,
      () => event('pagehide'),
      () => event('pageshow'),
    );
    // A tap plays on, and presses nothing beneath it.
    await page.mouse.click(5, 5);
    assert.ok(!(await pauseShown(page)), 'the pause line is gone');
    await page.keyboard.type('x', { delay: 60 });
    await pressCode(page, 'Enter');
    await page.waitForFunction(() => window.Gulp.typing === false);
    await setHidden(page, true); // stores the Hall of Fame
    assert.equal(tableNames(await storedScores(page))[0], 'Alx');
  });
});
