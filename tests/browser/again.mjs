// SPDX-License-Identifier: GPL-2.0-or-later
// Play again: after each way the program ends (Esc in play, the menu's
// Quit, an error), the page shows the game's own message and a button that
// starts the program afresh on the same page, with the kept high-score
// table, and whose click also passes the intro.
import { check, finish, foreignTable, keptCaches, launch, openPage, runTable, serve } from './lib.mjs';

const kept = foreignTable('AG');

// The first fetch of the data file fails where a case asks for it.
let failNextData = false;
const server = await serve(null, {
  answer: (req, res, rel) => {
    if (rel !== '/KARVOSEL.DAT' || !failNextData) return false;
    failNextData = false;
    res.writeHead(404);
    res.end();
    return true;
  },
});
const { browser, close } = await launch();
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Each way to the end, played from the title menu with the hand at the
// game pixel (x, y) of its arrow.
const cases = [
  { name: 'Esc in play', failFirst: false, end: 'esc', says: 'Thanks for playing!' },
  { name: 'the menu\'s Quit', failFirst: false, end: 'quit', says: 'Thanks for playing!' },
  { name: 'an error', failFirst: true, end: null, says: 'Failed to open RLEDAT file!' },
];

try {
  for (const c of cases) {
    const { page, context } = await openPage(browser);
    // A browser that keeps the pointer free: Esc is then the game's.
    await page.evaluateOnNewDocument(() => {
      HTMLCanvasElement.prototype.requestPointerLock = function () {};
    });
    await page.goto(`${server.url}/`);
    // The page's worker fetches the data file too after a first visit: the
    // failing answer is the page's own fetch's.
    await keptCaches(page);
    await page.evaluate((t) => localStorage.setItem('karvosel.highScores', t), kept.toString('base64'));
    failNextData = c.failFirst;
    await page.goto(`${server.url}/`);
    await page.evaluate(() => (window.visit = 1));
    const box = await page.$eval('#screen', (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height };
    });
    let hand = { x: box.x + box.w / 2, y: box.y + box.h / 2 };
    const menu = () => page.waitForFunction(() => window.karvoselPage.arrow !== null, { timeout: 60000, polling: 20 })
      .then(() => true, () => false);
    const handTo = async (gx, gy) => {
      const arrow = await page.evaluate(() => window.karvoselPage.arrow);
      hand = { x: hand.x + ((gx - arrow.x) * box.w) / 320, y: hand.y + ((gy - arrow.y) * box.h) / 200 };
      await page.mouse.move(hand.x, hand.y, { steps: 4 });
      await page.waitForFunction((x, y) => {
        const a = window.karvoselPage.arrow;
        return a && Math.abs(a.x - x) <= 2 && Math.abs(a.y - y) <= 2;
      }, { timeout: 30000, polling: 20 }, gx, gy);
    };
    const ended = () => page.evaluate(() => document.getElementById('run-output').dataset.status !== undefined);

    if (c.end !== null) {
      await page.waitForSelector('#start:not([hidden])');
      await page.click('#start');
      await page.mouse.move(hand.x, hand.y);
      check(await menu(), `${c.name}: one click reaches the menu`);
      if (c.end === 'quit') {
        await handTo(150, 122);
        await page.mouse.down();
        await page.waitForFunction(() => document.getElementById('run-output').dataset.status !== undefined,
                                   { timeout: 60000, polling: 50 });
        await page.mouse.up();
      } else {
        // Play, the button held through the level start into play; Esc
        // there (a level start after a lost ship waits for a click).
        await handTo(150, 82);
        await page.mouse.down();
        const at = await page.evaluate(() => window.karvoselPage.frame);
        await page.waitForFunction((f) => window.karvoselPage.frame >= f && window.karvoselPage.arrow === null,
                                   { timeout: 60000, polling: 20 }, at + 300);
        await page.mouse.up();
        for (let tries = 0; tries < 10 && !(await ended()); tries++) {
          await page.keyboard.press('Escape');
          await sleep(1000);
          if (!(await ended())) {
            await page.mouse.down();
            await sleep(120);
            await page.mouse.up();
          }
        }
      }
    }
    await page.waitForFunction(() => document.getElementById('run-output').dataset.status !== undefined,
                               { timeout: 60000, polling: 50 });
    const end = await page.evaluate(() => ({
      message: document.getElementById('message').hidden ? null : document.getElementById('message').textContent,
      again: !document.getElementById('again').hidden,
    }));
    check(end.message !== null && end.message.startsWith(c.says) && !end.message.includes('Reload') && end.again,
          `${c.name}: the page shows the game's message and Play again ("${(end.message || '').split('\n')[0]}")`);

    await page.evaluate(() => {
      window.firstRun = window.karvoselPage.module;
    });
    await page.click('#again');
    const fresh = await menu();
    const after = await page.evaluate(() => ({
      fresh: window.karvoselPage.module !== window.firstRun,
      same: window.visit === 1,
      message: document.getElementById('message').hidden,
      again: document.getElementById('again').hidden,
      status: document.getElementById('run-output').dataset.status,
    }));
    check(fresh && after.fresh && after.same && after.message && after.again &&
          after.status === undefined,
          `${c.name}: Play again starts a fresh run on the same page, and its click passes the intro`);
    check((await runTable(page)) === kept.toString('base64'), `${c.name}: the fresh run plays the kept table`);
    await context.close();
  }
} finally {
  await close();
  server.close();
}
finish();
