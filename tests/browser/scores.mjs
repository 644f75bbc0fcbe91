// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score table lives in the browser: a game that enters the table
// leaves it in the page's storage, a later visit plays with it, and "Reset
// scores" brings back the table the data file ships with. Each visit's
// table is checked against the native program's over the same bytes.
import fs from 'node:fs';
import path from 'node:path';
import { check, finish, launch, openPage, runInPage, runNative, scoreTailBytes, scratchDir, serve, sourceDir,
         webDir } from './lib.mjs';

const scripts = path.join(sourceDir, 'tests/browser/scripts');
const server = await serve(scripts);
const { browser, close } = await launch();
const dir = scratchDir('scores');
const nativeView = (scores) => {
  const d = fs.mkdtempSync(path.join(dir, 'view-'));
  fs.copyFileSync(path.join(scripts, 'scores_view.txt'), path.join(d, 'script.txt'));
  return runNative(['--headless', '--data', 'KARVOSEL.DAT', '--script', 'script.txt'], d, scores);
};
const listOf = (run) => Buffer.from(run.files['list.json'], 'base64').toString();
try {
  // One visitor: a context keeps its storage across page loads.
  const { page, context } = await openPage(browser);
  const shipped = nativeView(null);

  const game = await runInPage(page, `${server.url}/?script=/fixtures/game_over.txt`);
  const shippedTail = fs.readFileSync(path.join(webDir, 'KARVOSEL.DAT')).subarray(-(await scoreTailBytes(page)));
  const after = Buffer.from(game.highScores, 'base64');
  check(game.status === 0 && !after.equals(shippedTail), 'a game enters the table');
  const stored = await page.evaluate(() => localStorage.getItem('karvosel.highScores'));
  check(stored === game.highScores, 'the page keeps the whole table in its storage');

  const again = await runInPage(page, `${server.url}/?script=/fixtures/scores_view.txt`);
  const withEntry = nativeView(after);
  check(listOf(again) === withEntry.files['list.json'].toString(), 'a later visit lists the table with the entry');
  check(listOf(again).includes('"initials": "ABC"'), 'the entry is there: ABC');

  // The player's page, its button, and the shipped table again.
  await page.goto(`${server.url}/`);
  await Promise.all([page.waitForNavigation(), page.click('#reset-scores')]);
  check(await page.evaluate(() => localStorage.getItem('karvosel.highScores')) === null, 'Reset scores clears the storage');
  const reset = await runInPage(page, `${server.url}/?script=/fixtures/scores_view.txt`);
  check(listOf(reset) === shipped.files['list.json'].toString(), 'after the reset the list is the shipped table');
  check(reset.highScores === shippedTail.toString('base64'), 'and so is the data file the game reads');
  await context.close();

  // Another visitor starts from the shipped table.
  const other = await openPage(browser);
  const fresh = await runInPage(other.page, `${server.url}/?script=/fixtures/scores_view.txt`);
  check(listOf(fresh) === shipped.files['list.json'].toString(), 'a new visitor sees the shipped table');
  await other.context.close();
} finally {
  await close();
  server.close();
  fs.rmSync(dir, { recursive: true, force: true });
}
finish();
