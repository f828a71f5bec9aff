// The page's layout on screens from a small phone to a large monitor,
// upright and turned: nothing outside the viewport, the picture across the
// width of an upright phone with the keys below it, the bar on one line or
// behind its Menu button, and the recording only with ?tools; and the keys
// back with the game after the bar's controls.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { pressCode, sharedBrowser, waitForState, withPage } from './lib.js';

const shared = sharedBrowser();

// Widths and the height of the same screen upright.
const screens = [
  [320, 568],
  [360, 740],
  [390, 844],
  [412, 915],
  [768, 1024],
  [1024, 1366],
  [1920, 1080],
];

// Every element shown that lies partly outside the viewport.
function outside(page) {
  return page.evaluate(() => {
    const out = [];
    for (const el of document.querySelectorAll('body *')) {
      const r = el.getBoundingClientRect();
      if (r.width === 0 || r.height === 0 || getComputedStyle(el).visibility === 'hidden') continue;
      if (r.left < -0.5 || r.top < -0.5 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5)
        out.push(`${el.tagName.toLowerCase()}#${el.id} at ${[r.left, r.top, r.right, r.bottom].map(Math.round)}`);
    }
    return out;
  });
}

async function checkAll(page, touch) {
  for (const [a, b] of screens)
    for (const [width, height] of [
      [a, b],
      [b, a],
    ]) {
      await page.setViewportSize({ width, height });
      await page.waitForTimeout(100);
      const at = `${width} x ${height}${touch ? ', touch' : ''}`;
      assert.deepEqual(await outside(page), [], `${at}: inside the viewport`);
      const menu = page.locator('#menu');
      if (await menu.isVisible()) {
        await menu.click();
        assert.ok(await page.locator('#download').isVisible(), `${at}: the menu opens`);
        assert.deepEqual(await outside(page), [], `${at}: the open menu inside the viewport`);
        await menu.click();
      }
      const bar = await page.locator('#bar').boundingBox();
      assert.ok(bar.height < 40, `${at}: the bar is one line`);
      if (touch && height > width) {
        const canvas = await page.locator('canvas').boundingBox();
        assert.ok(canvas.width >= width - 2, `${at}: the picture uses the width`);
        assert.ok(canvas.y < 2, `${at}: the picture starts at the top`);
        const key = await page.locator('#key-down').boundingBox();
        assert.ok(key.y >= canvas.y + canvas.height, `${at}: the keys are below the picture`);
      }
    }
}

test('desktop: nothing outside the viewport, the recording only with ?tools', async () => {
  await withPage(shared.browser, {}, async (page) => {
    await page.goto(`${shared.server.url}/`);
    assert.ok(!(await page.getByRole('button', { name: 'Download recording' }).isVisible()));
    await checkAll(page, false);
    await page.goto(`${shared.server.url}/?tools`);
    await page.setViewportSize({ width: 1280, height: 720 });
    assert.ok(await page.getByRole('button', { name: 'Download recording' }).isVisible());
    await checkAll(page, false);
  });
});

test('touch: nothing outside the viewport, keys below an upright picture', async () => {
  await withPage(shared.browser, { hasTouch: true, isMobile: true, viewport: { width: 360, height: 740 } }, async (page) => {
    await page.goto(`${shared.server.url}/`);
    await checkAll(page, true);
  });
});

test('after a cancelled file chooser and Fullscreen the keys go to the game', async () => {
  await withPage(shared.browser, {}, async (page) => {
    await page.goto(`${shared.server.url}/`);
    await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
    let choosers = 0;
    page.on('filechooser', () => ++choosers);
    await page.getByRole('button', { name: 'Load scores', exact: true }).click();
    await page.waitForTimeout(200);
    assert.equal(choosers, 1);
    // Cancelled: no file comes. Space and Enter must not open it again.
    await pressCode(page, 'Space');
    await pressCode(page, 'ArrowDown');
    await page.waitForTimeout(200);
    assert.equal(choosers, 1, 'the chooser was not opened again');
    await waitForState(page, (s) => s.menu_cursor === 1, 'the highlight moved by the keys', 2000);
    await page.getByRole('button', { name: 'Fullscreen', exact: true }).click();
    await pressCode(page, 'ArrowDown');
    await waitForState(page, (s) => s.menu_cursor === 2, 'the highlight moved after Fullscreen', 2000);
  });
});
