// SPDX-License-Identifier: GPL-2.0-or-later
// The shipped demos in the page: chosen on the page, a demo plays at the
// game's pace to its end in sync; replayed headless in the page, each ends
// exactly as the native replay does.
import fs from 'node:fs';
import path from 'node:path';
import { check, finish, launch, openPage, runInPage, runNative, scratchDir, serve, sourceDir } from './lib.mjs';

const server = await serve(null);
const { browser, close } = await launch();
const dir = scratchDir('demos');
try {
  for (const name of ['level1-lost-ship', 'level1-clear']) {
    const d = fs.mkdtempSync(path.join(dir, 'native-'));
    fs.copyFileSync(path.join(sourceDir, 'demos', `${name}.demo`), path.join(d, `${name}.demo`));
    const want = runNative(['--headless', '--data', 'KARVOSEL.DAT', '--playback', `${name}.demo`], d);
    const { page, context } = await openPage(browser);
    const got = await runInPage(page, `${server.url}/?headless&demo=${name}`);
    check(got.status === 0 && got.status === want.status, `${name} headless: status ${got.status} (native ${want.status})`);
    check(JSON.stringify(got.printed) === JSON.stringify(want.printed) && want.printed.some((l) => l.endsWith('in sync')),
          `${name} headless: ${got.printed.join(' / ')}`);
    await context.close();
  }

  // The player's choice on the page, then the click that starts it: the
  // page is not loaded again, and its address names the demo.
  const { page, context } = await openPage(browser);
  await page.goto(`${server.url}/`);
  await page.waitForFunction(() => window.karvoselPage.frame >= 0, { timeout: 60000 });
  await page.evaluate(() => (window.firstRun = window.karvoselPage.module));
  await page.select('#demo', 'level1-lost-ship');
  await page.waitForFunction(() => window.karvoselPage.module !== window.firstRun, { timeout: 60000 });
  check(await page.evaluate(() => window.firstRun !== undefined), 'the choice plays on the same page, in a fresh run');
  check(new URL(page.url()).searchParams.get('demo') === 'level1-lost-ship', 'the address names the demo');
  await page.waitForSelector('#start:not([hidden])');
  await page.click('#start');
  await page.waitForFunction(() => document.getElementById('run-output').dataset.status !== undefined,
                             { timeout: 90000, polling: 250 });
  const shown = await page.$eval('#message', (m) => m.textContent);
  check(/played to its end at frame \d+, in sync/.test(shown), `played at the game's pace: ${shown.split('\n').slice(0, 2).join(' / ')}`);
  await context.close();
} finally {
  await close();
  server.close();
  fs.rmSync(dir, { recursive: true, force: true });
}
finish();
