// The page's layout on screens from a small phone to a large monitor,
// upright and turned: nothing outside the viewport, the picture across the
// width of an upright phone with the keys below it, the bar on one line or
// behind its Menu button, and the recording only with ?tools; and the keys
// back with the game after the bar's controls.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  SEED,
  nextFrames,
  picture,
  pressCode,
  setHidden,
  sharedBrowser,
  storeLowTable,
  toNameEntry,
  waitForState,
  withPage,
} from './lib.js';

const shared = sharedBrowser();

// Widths and the height of the same screen upright.
const screens = [
  [320, 568],
  [360, 740],
  [390, 844],
  [412, 915],
  [300, 740], // a phone turned, with the browser's bars: 740 x 300
  [768, 1024],
  [1024, 1366],
  [800, 1280],
  [1920, 1080],
];

// Every button shown whose label does not fit it.
function cutLabels(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('button')]
      .filter((b) => b.offsetParent && (b.scrollWidth > b.clientWidth + 1 || b.scrollHeight > b.clientHeight + 1))
      .map((b) => `${b.id} "${b.textContent}" ${b.scrollWidth}x${b.scrollHeight} in ${b.clientWidth}x${b.clientHeight}`),
  );
}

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
      await nextFrames(page);
      const at = `${width} x ${height}${touch ? ', touch' : ''}`;
      assert.deepEqual(await outside(page), [], `${at}: inside the viewport`);
      assert.deepEqual(await cutLabels(page), [], `${at}: each label fits its button`);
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

test('touch: nothing outside the viewport, keys below an upright picture, also in a name entry', async () => {
  await withPage(
    shared.browser,
    { hasTouch: true, isMobile: true, viewport: { width: 360, height: 740 }, init: storeLowTable },
    async (page) => {
      await page.goto(`${shared.server.url}/?seed=${SEED}`);
      await checkAll(page, true);
      await page.setViewportSize({ width: 1280, height: 800 });
      await toNameEntry(page);
      await checkAll(page, true);
    },
  );
});

test('the Paused line stands on one line clear of the rule and the score', async () => {
  for (const [width, height] of [[320, 568], [360, 740], [740, 300], [1280, 800]])
    await withPage(shared.browser, { viewport: { width, height } }, async (page) => {
      await page.goto(`${shared.server.url}/?seed=${SEED}`);
      await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
      await setHidden(page, true);
      await setHidden(page, false);
      const line = page.locator('#paused');
      await line.waitFor();
      const box = await line.boundingBox();
      const pic = picture(await page.locator('canvas').boundingBox());
      const lineHeight = await line.evaluate((el) => parseFloat(getComputedStyle(el).lineHeight) || el.clientHeight);
      const at = `${width} x ${height}`;
      assert.ok(box.height < lineHeight * 1.2 + 40, `${at}: one line (${box.height} px)`);
      assert.ok(await line.evaluate((el) => el.scrollWidth <= el.clientWidth), `${at}: the whole text shown`);
      // The rule stands in the top 14 of the picture's 200 rows, the score in the bottom 14.
      assert.ok(box.y >= pic.y + (pic.height * 14) / 200, `${at}: below the rule`);
      assert.ok(box.y + box.height <= pic.y + (pic.height * 186) / 200, `${at}: above the score`);
    });
});

// The bar's buttons are laid out only after the first frame (the class
// `later`); meanwhile the bar keeps its height, so that the picture does not
// move when they come, whether the bar is one line or folded.
test('the picture stays where it is when the bar\'s buttons come', async () => {
  await withPage(shared.browser, {}, async (page) => {
    await page.goto(`${shared.server.url}/`);
    await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
    assert.ok(await page.locator('#fullscreen').isVisible(), 'the buttons are shown after the first frame');
    for (const [width, height] of [
      [1024, 768],
      [320, 568],
    ]) {
      await page.setViewportSize({ width, height });
      await nextFrames(page);
      const boxes = await page.evaluate(() => {
        const bar = document.getElementById('bar');
        const rects = () =>
          ['canvas', 'bar'].map((id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return [r.x, r.y, r.width, r.height];
          });
        const shown = rects();
        const folded = bar.classList.contains('folded');
        // The page as it starts: not folded, no Menu button, no buttons laid out.
        bar.classList.remove('folded');
        document.getElementById('menu').hidden = true;
        bar.classList.add('later');
        const held = rects();
        bar.classList.remove('later');
        window.dispatchEvent(new Event('resize'));
        return { shown, held, folded, again: rects() };
      });
      assert.equal(boxes.folded, width === 320, `${width} x ${height}: the bar folded only where it must`);
      // Layout rounds to 1/64 px: a difference below a quarter of a pixel
      // moves nothing on the screen.
      const apart = (a) => Math.max(...a.flat().map((v, i) => Math.abs(v - boxes.shown.flat()[i])));
      assert.ok(apart(boxes.held) < 0.25, `${width} x ${height}: the same picture and bar (${JSON.stringify(boxes)})`);
      assert.ok(apart(boxes.again) < 0.25, `${width} x ${height}: the bar as it was once shown again`);
    }
  });
});

test('after a cancelled file chooser and Fullscreen the keys go to the game', async () => {
  await withPage(shared.browser, {}, async (page) => {
    await page.goto(`${shared.server.url}/`);
    await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
    let choosers = 0;
    page.on('filechooser', () => ++choosers);
    await Promise.all([
      page.waitForEvent('filechooser'),
      page.getByRole('button', { name: 'Load scores', exact: true }).click(),
    ]);
    // Cancelled: no file comes. Space and Enter must not open it again: by
    // the time the game has seen the keys, a chooser they opened has come.
    await pressCode(page, 'Space');
    await pressCode(page, 'ArrowDown');
    await waitForState(page, (s) => s.menu_cursor === 1, 'the highlight moved by the keys', 2000);
    assert.equal(choosers, 1, 'the chooser was not opened again');
    await page.getByRole('button', { name: 'Fullscreen', exact: true }).click();
    await pressCode(page, 'ArrowDown');
    await waitForState(page, (s) => s.menu_cursor === 2, 'the highlight moved after Fullscreen', 2000);
  });
});
