// The same script and seed, run by the native headless host and by the page's
// test mode, give the same state lines and the same frames, pixel for pixel.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { decodePng, differences, nativeShots, runNative, sharedBrowser, watch } from './lib.js';

const here = dirname(fileURLToPath(import.meta.url));
const SEED = 3;
const script = readFileSync(join(here, 'parity.txt'), 'utf8');

const shared = sharedBrowser({ mounts: { '/test-data/': here } });
let native;
before(async () => {
  native = runNative(script, SEED);
});

test('the parity script plays what it is meant to', () => {
  // Guards the script: menus, all six games with eats, lost lives, and two names.
  const s = native.json;
  for (let g = 1; g <= 6; ++g) {
    const game = s.filter((x) => x.screen === 1 && x.game_type === g);
    assert.ok(game.length > 0, `game ${g} is played`);
    assert.ok(
      game.some((x) => x.score > 0),
      `game ${g} has a right eat`,
    );
  }
  const lostLives = new Set(s.filter((x) => x.screen === 1 && x.lives < 3).map((x) => x.game_type));
  assert.ok(lostLives.size >= 2, 'lives are lost in two games');
  assert.equal(s.at(-1).screen, 0);
  assert.equal(s.at(-1).hs[0][9].name, 'Ada 1');
  assert.equal(s.at(-1).hs[5][9].name, 'Bo');
  assert.ok(Object.keys(nativeShots(native.dir)).length >= 30);
});

test('the page in test mode gives the native state lines and frames', async () => {
  const page = await shared.browser.newPage();
  const log = watch(page);
  await page.goto(`${shared.server.url}/?seed=${SEED}&script=/test-data/parity.txt`);
  try {
    await page.waitForFunction(() => window.gulpniksDone === true, null, { timeout: 120000 });
  } catch (e) {
    throw new Error(`window.gulpniksDone never became true\n${log.join('\n')}`, { cause: e });
  }
  const { states, shots } = await page.evaluate(() => ({
    states: window.gulpniksStates,
    shots: window.gulpniksShots,
  }));

  assert.ok(Array.isArray(states), 'window.gulpniksStates is an array');
  const lines = states.map((l) => l.replace(/\r?\n$/, ''));
  for (let i = 0; i < Math.min(lines.length, native.states.length); ++i)
    assert.equal(lines[i], native.states[i], `state line ${i + 1}`);
  assert.equal(lines.length, native.states.length, 'number of state lines');

  const want = nativeShots(native.dir);
  assert.deepEqual(Object.keys(shots ?? {}).sort(), Object.keys(want).sort(), 'the shots taken');
  for (const [name, png] of Object.entries(want)) {
    const got = decodePng(Buffer.from(shots[name], 'base64'));
    assert.equal(`${got.width} x ${got.height}`, '320 x 200', name);
    const diff = differences(got, png);
    assert.equal(
      diff.length,
      0,
      diff.length && `${name}: ${diff.length} pixels differ, first at (${diff[0].x}, ${diff[0].y})`,
    );
  }
  await page.close();
});
