// The grade a class's link gives (?grade=N), the one chosen in Options kept
// over a reload, and a link with a grade the game has not.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { SEED, pressCode, sharedBrowser, waitForState, withPage } from './lib.js';

const shared = sharedBrowser();

async function firstGameGrade(page) {
  await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
  await pressCode(page, 'Enter');
  await pressCode(page, 'Enter');
  return (await waitForState(page, (s) => s.screen === 1, 'the game')).grade;
}

test('?grade=6 starts at grade 6; the grade chosen in Options survives a reload', async () => {
  await withPage(shared.browser, {}, async (page) => {
    await page.goto(`${shared.server.url}/?seed=${SEED}&grade=6`);
    assert.equal(await firstGameGrade(page), 6);

    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    assert.equal(await firstGameGrade(page), 3, 'a link\'s grade is not kept');
    await page.reload();
    await waitForState(page, (s) => s.screen === 0 && s.frame > 3, 'the main menu');
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) await pressCode(page, key); // Options
    await waitForState(page, (s) => s.screen !== 0, 'the options');
    await pressCode(page, 'Enter'); // Grade Level
    await page.waitForTimeout(200);
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) await pressCode(page, key);
    await waitForState(page, (s) => s.grade === 7, 'grade 7 chosen');
    await page.reload();
    assert.equal(await firstGameGrade(page), 7, 'the chosen grade after a reload');
  });
});

test('a link with a grade the game has not says so', async () => {
  await withPage(shared.browser, {}, async (page) => {
    await page.goto(`${shared.server.url}/?grade=9`);
    await page.waitForFunction(() => window.gulpniksDone === true);
    assert.match(await page.locator('#message-text').innerText(), /grade needs a number from 3 to 8/);
  });
});
