// SPDX-License-Identifier: GPL-2.0-or-later
// A script or a demo in the page plays the data file's own high-score
// table, whatever the visitor's storage holds, and ends exactly as the
// native run over the shipped file does; it leaves the storage as it was,
// even when the game has written its table.
import fs from 'node:fs';
import path from 'node:path';
import { check, finish, launch, openPage, runInPage, runNative, scratchDir, serve, sourceDir } from './lib.mjs';

// A table of the visitor's own: one the shipped file does not hold.
const kept = Buffer.alloc(80);
for (let i = 0; i < 10; i++) {
  kept.write(`ZZ${i}`, 8 * i, 'latin1');
  kept.writeInt32LE(9 - i, 8 * i + 3);
  kept.write('1', 8 * i + 7, 'latin1');
}
const scripts = path.join(sourceDir, 'tests/browser/scripts');
const demos = path.join(sourceDir, 'demos');
// The page's parameters and the native run's. A visitor who has never
// entered the table has no storage, which a run must not fill either.
const cases = [
  { name: 'a script that enters the table', query: 'script=/fixtures/game_over.txt', kept,
    native: ['--script', 'game_over.txt'], file: path.join(scripts, 'game_over.txt') },
  { name: 'a script that lists the table', query: 'script=/fixtures/scores_view.txt', kept,
    native: ['--script', 'scores_view.txt'], file: path.join(scripts, 'scores_view.txt') },
  { name: 'a demo replayed headless', query: 'headless&demo=level1-lost-ship', kept: null,
    native: ['--playback', 'level1-lost-ship.demo'], file: path.join(demos, 'level1-lost-ship.demo') },
  { name: "a demo at the game's pace", query: 'demo=level1-lost-ship', kept: null, click: true,
    native: ['--playback', 'level1-lost-ship.demo'], file: path.join(demos, 'level1-lost-ship.demo') },
];

const server = await serve(scripts);
const { browser, close } = await launch();
const dir = scratchDir('reproducible');
try {
  for (const c of cases) {
    const d = fs.mkdtempSync(path.join(dir, 'native-'));
    fs.copyFileSync(c.file, path.join(d, path.basename(c.file)));
    const want = runNative(['--headless', '--data', 'KARVOSEL.DAT', ...c.native], d);
    const wantTail = want.files['KARVOSEL.DAT'].subarray(-80).toString('base64');

    const { page, context } = await openPage(browser);
    await page.goto(`${server.url}/`);
    await page.evaluate((t) => (t ? localStorage.setItem('karvosel.highScores', t) : localStorage.clear()),
                        c.kept && c.kept.toString('base64'));
    let got;
    if (c.click) {
      await page.goto(`${server.url}/?${c.query}`);
      await page.waitForSelector('#start:not([hidden])', { timeout: 120000 });
      await page.click('#start');
      await page.waitForFunction(() => document.getElementById('run-output').dataset.status !== undefined,
                                 { timeout: 240000, polling: 250 });
      got = JSON.parse(await page.$eval('#run-output', (e) => e.textContent));
    } else {
      got = await runInPage(page, `${server.url}/?${c.query}`);
    }
    const stored = await page.evaluate(() => localStorage.getItem('karvosel.highScores'));
    check(got.status === want.status && got.highScores === wantTail,
          `${c.name}: status ${got.status} (native ${want.status}), the native run's table at the end`);
    if (want.files['list.json']) {
      const list = Buffer.from(got.files['list.json'] || '', 'base64').toString();
      check(list === want.files['list.json'].toString(), `${c.name}: the list shows the data file's own table`);
    }
    check(stored === (c.kept && c.kept.toString('base64')), `${c.name}: the storage is as it was`);
    await context.close();
  }
} finally {
  await close();
  server.close();
  fs.rmSync(dir, { recursive: true, force: true });
}
finish();
