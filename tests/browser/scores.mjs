// SPDX-License-Identifier: GPL-2.0-or-later
// The player's high-score table lives in the browser: the player's game
// plays with the table the page kept, an entry the player types lands in
// the page's storage with the kept entries below it, and "Reset scores"
// asks, then forgets it and plays afresh on the same page.
import fs from 'node:fs';
import path from 'node:path';
import { check, finish, foreignTable, launch, openPage, runTable, scoreTailBytes, serve, webDir } from './lib.mjs';

// A kept table that any game enters, whatever its score.
const kept = foreignTable('ZZ');

const server = await serve(null);
const { browser, close } = await launch();
try {
  const { page } = await openPage(browser);
  const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
  const stored = () => page.evaluate(() => localStorage.getItem('karvosel.highScores'));
  await page.goto(`${server.url}/`);
  check(kept.length === (await scoreTailBytes(page)), 'the kept table is as long as the page keeps');
  await page.evaluate((t) => localStorage.setItem('karvosel.highScores', t), kept.toString('base64'));

  // The player's visit: the click that starts (and passes the intro), the
  // hand onto Play and the left button held from there on. The ship stands and
  // fires until the rocks have taken every life; then the entry screen
  // takes the k typed all along (the keys typed in play are read and
  // dropped).
  await page.goto(`${server.url}/`);
  await page.waitForFunction(() => window.karvoselPage.frame >= 0, { timeout: 120000 });
  await page.click('#start');
  const box = await page.$eval('#screen', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });
  let hand = { x: box.x + box.w / 2, y: box.y + box.h / 2 };
  await page.mouse.move(hand.x, hand.y);
  await page.waitForFunction(() => window.karvoselPage.arrow !== null, { timeout: 120000, polling: 20 });
  const arrow = await page.evaluate(() => window.karvoselPage.arrow);
  hand = { x: hand.x + ((150 - arrow.x) * box.w) / 320, y: hand.y + ((80 - arrow.y) * box.h) / 200 };
  await page.mouse.move(hand.x, hand.y, { steps: 4 });
  await page.waitForFunction(() => {
    const a = window.karvoselPage.arrow;
    return a && a.x >= 93 && a.x <= 226 && a.y >= 76 && a.y <= 89;
  }, { timeout: 120000, polling: 20 });
  await page.mouse.down();
  const ended = () => page.evaluate(() => document.getElementById('run-output').dataset.status !== undefined);
  while ((await stored()) === kept.toString('base64') && !(await ended())) {
    await page.keyboard.press('k');
    await sleep(250);
  }
  const after = Buffer.from((await stored()) || '', 'base64');
  const entry = after.length === kept.length ? { initials: after.toString('latin1', 0, 3), points: after.readInt32LE(3) * 500,
                                        mark: after.toString('latin1', 7, 8) } : null;
  check(entry !== null && entry.initials === 'kkk' && entry.points >= 0 && /^[1-8]$/.test(entry.mark),
        `the player's entry is in the page's storage: ${JSON.stringify(entry)}`);
  check(after.length === kept.length && after.subarray(8).equals(kept.subarray(0, 72)),
        'below it the table the page had kept, so the game played with that table');
  await page.mouse.up();

  // The next visit's button asks first; kept, nothing changes; forgotten,
  // the storage is cleared and a fresh run plays the data file's own
  // table, without loading the page again.
  await page.goto(`${server.url}/`);
  await page.waitForFunction(() => window.karvoselPage.frame >= 0, { timeout: 120000 });
  const own = fs.readFileSync(path.join(webDir, 'KARVOSEL.DAT')).subarray(-80).toString('base64');
  const before = await stored();
  check(before !== null && before !== own && (await runTable(page)) === before, 'the next visit plays the kept table');
  await page.evaluate(() => (window.firstRun = window.karvoselPage.module));
  for (const [answer, forgets] of [['keep', false], ['reset', true]]) {
    await page.click('#reset-scores');
    const asked = await page.evaluate(() => document.getElementById('reset-ask').open && window.karvoselPage.state() === 0);
    await page.click(`#reset-ask button[value="${answer}"]`);
    await page.waitForFunction(() => !document.getElementById('reset-ask').open);
    check(asked, `Reset scores asks first, the game standing still (${answer})`);
    const now = await stored();
    check(forgets ? now === null : now === before,
          `${forgets ? 'forgetting clears' : 'keeping leaves'} the storage (${now === null ? 'empty' : 'a table'})`);
  }
  await page.waitForFunction(() => window.karvoselPage.module !== window.firstRun && window.karvoselPage.frame >= 0,
                             { timeout: 120000, polling: 50 });
  check((await runTable(page)) === own, 'a fresh run on the same page plays the data file\'s own table');
} finally {
  await close();
  server.close();
}
finish();
