// The on-screen buttons as a child uses them: touches with no hold at all,
// buttons pressed from the keyboard (a click without a pointer), a held
// arrow, a name typed on an on-screen keyboard; and the keys that must not
// move the page while the game has the focus. What the page shows is compared with the native game's frames.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, test } from 'node:test';

import {
  SEED,
  W,
  decodePng,
  differences,
  grabFrame,
  menuArea,
  runNative,
  sharedBrowser,
  startGame,
  storeLowTable,
  storedScores,
  tableNames,
  toNameEntry,
  topLine,
  touchButton,
  waitForFrame,
  withPage,
} from './lib.js';

const infoText = [52, 0, W - 1, 125]; // an information page above its creature
// A press the game's frames see, held past an information page's pause.
const longTap = (key) => `down ${key}\nwait 6\nup ${key}\nwait 5\n`;

const shared = sharedBrowser();
let ref;
before(async () => {
  const shots = (script) => {
    const run = runNative(script, SEED);
    return (name) => decodePng(readFileSync(join(run.dir, name)));
  };
  const menus = shots(
    'wait 3\nshot menu.png\ntap Down\nwait 3\nshot down.png\ntap Down\nwait 3\nshot down2.png\n' +
      'tap Up\nwait 3\ntap Enter\nwait 5\nshot hof.png\n',
  );
  const info = shots(
    `wait 3\ntap Down\ntap Down\ntap Enter\nwait 5\nshot 1.png\n${longTap('Space')}shot 2.png\n` +
      `${longTap('Space')}shot 3.png\n`,
  );
  const held = shots(`${startGame}shot board.png\ndown Right\nwait 63\nup Right\nwait 40\nshot held.png\n`);
  const ate = shots(`${startGame}down Right\nwait 2\nup Right\ndown Space\nwait 18\nup Space\nwait 60\nshot ate.png\n`);
  ref = {
    menu: menus('menu.png'),
    down: menus('down.png'), // the highlight on the second entry
    down2: menus('down2.png'), // on the third
    hof: menus('hof.png'), // the Hall of Fame menu
    info: [1, 2, 3].map((n) => info(`${n}.png`)),
    board: held('board.png'),
    held: held('held.png'), // the player walked to the right edge
    ate: ate('ate.png'), // one cell on, a wrong entry eaten: the message box
  };
});

const phone = { hasTouch: true, isMobile: true, viewport: { width: 900, height: 500 } };

// The page in a fresh context (a phone's shows the buttons), with a CDP
// session for touches; the page's console joins a failure's message.
function onPage(options, body) {
  return withPage(shared.browser, options, async (page, context) => {
    const cdp = await context.newCDPSession(page);
    await page.goto(`${shared.server.url}/?seed=${SEED}`);
    await body(page, cdp);
  });
}

// A key held long enough for the game's frames to see both of its events.
async function press(page, code) {
  await page.keyboard.down(code);
  await page.waitForTimeout(60);
  await page.keyboard.up(code);
  await page.waitForTimeout(60);
}

async function openBoard(page) {
  await waitForFrame(page, ref.menu, menuArea, 'the main menu');
  await press(page, 'Enter');
  await press(page, 'Enter');
  await waitForFrame(page, ref.board, topLine, 'the first board');
}

// A button pressed from the keyboard: focused, then Enter or Space on it.
async function pressFromKeyboard(page, name, key) {
  await page.getByRole('button', { name, exact: true }).focus();
  await page.keyboard.press(key);
}

// The frame is shown, and still is a moment later (the input acted once).
async function showsOnce(page, want, region, what) {
  await waitForFrame(page, want, region, what);
  await page.waitForTimeout(400);
  const diff = differences(await grabFrame(page), want, region);
  assert.equal(diff.length, 0, `${what}: the page went on past it`);
}

test('touches with no hold at all, right after load, move the menu highlight', async () => {
  await onPage(phone, async (page, cdp) => {
    await waitForFrame(page, ref.menu, menuArea, 'the main menu');
    // Each alone might straddle two frames by luck; both hardly ever do.
    await touchButton(page, cdp, 'Down', 0);
    await showsOnce(page, ref.down, menuArea, 'the highlight on the second entry');
    await touchButton(page, cdp, 'Down', 0);
    await showsOnce(page, ref.down2, menuArea, 'the highlight on the third entry');
  });
});

test('buttons pressed from the keyboard act once', async () => {
  await onPage(phone, async (page) => {
    await waitForFrame(page, ref.menu, menuArea, 'the main menu');
    await pressFromKeyboard(page, 'Down', 'Enter');
    await showsOnce(page, ref.down, menuArea, 'Down pressed with Enter: the second entry');
    await pressFromKeyboard(page, 'Enter', 'Space');
    await showsOnce(page, ref.hof, menuArea, 'Enter pressed with Space: the Hall of Fame menu');
  });
});

test('a quick tap turns one information page', async () => {
  await onPage(phone, async (page, cdp) => {
    await waitForFrame(page, ref.menu, menuArea, 'the main menu');
    for (const code of ['ArrowDown', 'ArrowDown', 'Enter']) await press(page, code);
    await waitForFrame(page, ref.info[0], infoText, 'the first information page');
    await touchButton(page, cdp, 'Eat', 0);
    await showsOnce(page, ref.info[1], infoText, 'the second page after a touch with no hold');
    await pressFromKeyboard(page, 'Eat', 'Enter');
    await showsOnce(page, ref.info[2], infoText, 'the third page after Eat pressed with Enter');
  });
});

test('a held arrow button walks the player on as a held key does', async () => {
  await onPage(phone, async (page, cdp) => {
    await openBoard(page);
    await touchButton(page, cdp, 'Right', 900);
    await waitForFrame(page, ref.held, undefined, 'the player at the right edge, four cells on');
  });
});

test('Eat pressed during the step that a quick tap began eats when the step ends', async () => {
  await onPage(phone, async (page, cdp) => {
    await openBoard(page);
    await touchButton(page, cdp, 'Right', 0);
    await page.waitForTimeout(30);
    await touchButton(page, cdp, 'Eat', 250);
    await showsOnce(page, ref.ate, undefined, 'the wrong entry eaten one cell on');
  });
});

test('arrows, Space and Backspace stay with the game', async () => {
  await onPage({}, async (page) => {
    await waitForFrame(page, ref.menu, menuArea, 'the main menu');
    // Registered after the page's own listener, so it sees what that did.
    const before = await page.evaluate(() => {
      window.seenKeys = [];
      window.addEventListener('keydown', (e) => window.seenKeys.push([e.code, e.defaultPrevented]));
      return { focus: document.activeElement.id, scroll: [scrollX, scrollY] };
    });
    assert.equal(before.focus, 'canvas', 'the game has the focus');
    const keys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'Backspace'];
    for (const code of keys) await press(page, code);
    const seen = await page.evaluate(() => window.seenKeys);
    assert.deepEqual(
      seen,
      keys.map((code) => [code, true]),
      'each key reached the page once, its default prevented',
    );
    const now = await page.evaluate(() => ({ focus: document.activeElement.id, scroll: [scrollX, scrollY] }));
    assert.deepEqual(now, before, 'the focus and the scroll position are unchanged');
    assert.equal(new URL(page.url()).pathname, '/', 'the page was not left');
  });
});

test('a name typed on an on-screen keyboard is stored exactly as typed', async () => {
  // Each way a phone keyboard types, and the name the game must get.
  const cases = [
    ['letters one by one', [['insert', 'M'], ['insert', 'i'], ['insert', 'a']], 'Mia'],
    [
      'composed words, the space committed between them',
      [['compose', 'M'], ['compose', 'Mi'], ['compose', 'Mia'], ['insert', 'Mia '], ['compose', 'N'], ['compose', 'Ng'], ['insert', 'Ng']],
      'Mia Ng',
    ],
    ['a word replaced by a correction', [['insert', 'Mai'], ['select', 0, 3], ['insert', 'Mia']], 'Mia'],
    ['Backspace in the field', [['insert', 'Mix'], ['back'], ['insert', 'a']], 'Mia'],
    ['the limit and what the game refuses', [['insert', 'Abcdefghij{klmnop']], 'Abcdefghijklm'],
  ];
  for (const [what, steps, name] of cases)
    await withPage(shared.browser, { ...phone, init: storeLowTable }, async (page, context) => {
      const cdp = await context.newCDPSession(page);
      await page.goto(`${shared.server.url}/?seed=${SEED}`);
      await toNameEntry(page);
      const type = page.getByRole('button', { name: 'Type your name', exact: true });
      assert.ok(await type.isVisible(), `${what}: the control is shown`);
      await touchButton(page, cdp, 'Type your name', 50);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'typing', `${what}: the field has the focus`);
      for (const [op, a, b] of steps) {
        if (op === 'insert') await cdp.send('Input.insertText', { text: a });
        else if (op === 'compose')
          await cdp.send('Input.imeSetComposition', { text: a, selectionStart: a.length, selectionEnd: a.length });
        else if (op === 'select') await page.evaluate(([x, y]) => document.getElementById('typing').setSelectionRange(x, y), [a, b]);
        else await page.keyboard.press('Backspace');
        await page.waitForTimeout(40);
      }
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.Gulp.typing === false);
      await cdp.send('Runtime.evaluate', { expression: 'document.dispatchEvent(new Event("freeze"))' });
      assert.equal(tableNames(await storedScores(page))[0], name, what);
    });
});

test('in a name entry the pad says Type your name, Done and Delete, and has no Eat', async () => {
  for (const viewport of [phone.viewport, { width: 390, height: 844 }])
    await withPage(shared.browser, { ...phone, viewport, init: storeLowTable }, async (page, context) => {
      const what = `${viewport.width} x ${viewport.height}`;
      const cdp = await context.newCDPSession(page);
      await page.goto(`${shared.server.url}/?seed=${SEED}`);
      await toNameEntry(page);
      const shown = async () =>
        page.evaluate(() => [...document.querySelectorAll('#pad-act .key')].filter((b) => b.offsetParent).map((b) => b.textContent));
      const names = await shown();
      assert.deepEqual([...names].sort(), ['Delete', 'Done', 'Type your name'], what);
      const type = await page.getByRole('button', { name: 'Type your name', exact: true }).boundingBox();
      const done = await page.getByRole('button', { name: 'Done', exact: true }).boundingBox();
      assert.ok(type.y + type.height <= done.y + 1, `${what}: Type your name stands above Done`);
      await touchButton(page, cdp, 'Type your name', 50);
      await cdp.send('Input.insertText', { text: 'Mia' });
      await page.waitForTimeout(60);
      await touchButton(page, cdp, 'Delete', 50);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'typing', `${what}: the keyboard stays open`);
      await touchButton(page, cdp, 'Done', 50);
      await page.waitForFunction(() => window.Gulp.typing === false);
      await page.evaluate(() => document.dispatchEvent(new Event('freeze')));
      assert.equal(tableNames(await storedScores(page))[0], 'Mi', what);
      assert.deepEqual(await shown(), ['Eat', 'Enter', 'Esc'], `${what}: the game's buttons are back`);
    });
});
