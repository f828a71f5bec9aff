// A browser clock coarser than a frame (Firefox with resistFingerprinting
// steps it by 16.7 ms) still gives 70 frames a second: missed slots are
// caught up, and the frames are the same.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { SEED, sharedBrowser, waitForState, withPage } from './lib.js';

const shared = sharedBrowser();

const coarse = `{
  const real = performance.now.bind(performance);
  const step = 1000 / 60;
  performance.now = () => Math.floor(real() / step) * step;
}`;

// Presents a second, over a few seconds of the main menu.
async function rate(page) {
  await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
  const count = () => page.evaluate(() => window.Gulp.pacing().length);
  const n0 = await count();
  const t0 = Date.now();
  await page.waitForTimeout(3000);
  const n1 = await count();
  return ((n1 - n0) * 1000) / (Date.now() - t0);
}

test('with a clock in steps of 16.7 ms the page still shows 70 frames a second', async () => {
  for (const [what, init] of [['a fine clock', undefined], ['a coarse clock', coarse]])
    await withPage(shared.browser, { init }, async (page) => {
      await page.goto(`${shared.server.url}/?seed=${SEED}&stats=1`);
      const fps = await rate(page);
      assert.ok(fps > 67 && fps < 72.5, `${what}: ${fps.toFixed(1)} frames a second`);
    });
});
