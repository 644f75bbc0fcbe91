// SPDX-License-Identifier: GPL-2.0-or-later
// A data file that is missing or damaged: the player's page shows the
// game's own message, the one the native program prints for the same
// file, in place of the picture, and keeps nothing of the file's table.
import fs from 'node:fs';
import path from 'node:path';
import { check, finish, launch, openPage, scratchDir, serve, webDir } from './lib.mjs';
import { spawnSync } from 'node:child_process';

const fixtures = scratchDir('data-errors');
const data = fs.readFileSync(path.join(webDir, 'KARVOSEL.DAT'));
const cases = [
  { name: 'missing', bytes: null },
  { name: 'empty', bytes: Buffer.alloc(0) },
  { name: 'header only', bytes: data.subarray(0, 16) },
  { name: 'cut short', bytes: data.subarray(0, 5000) },
];
const server = await serve(fixtures);
const { browser, close } = await launch();
try {
  for (const c of cases) {
    const file = `${c.name.replace(/ /g, '_')}.DAT`;
    const run = fs.mkdtempSync(path.join(fixtures, 'native-'));
    if (c.bytes) {
      fs.writeFileSync(path.join(fixtures, file), c.bytes);
      fs.writeFileSync(path.join(run, 'KARVOSEL.DAT'), c.bytes);
    }
    const r = spawnSync(process.env.KARVOSEL, ['--headless', '--data', 'KARVOSEL.DAT'], { cwd: run, encoding: 'utf8' });
    const want = (r.stdout + r.stderr).trim();
    const { page, context } = await openPage(browser);
    await page.goto(`${server.url}/?data=/fixtures/${file}`);
    await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 30000 });
    const shown = await page.$eval('#message', (m) => m.textContent);
    const status = await page.$eval('#run-output', (e) => e.dataset.status);
    check(want !== '' && (shown + '\n').startsWith(want + '\n'), `${c.name}: the page says "${shown.split('\n')[0]}" (native "${want}")`);
    check(status === String(r.status), `${c.name}: exit status ${status} (native ${r.status})`);
    const stored = await page.evaluate(() => localStorage.getItem('karvosel.highScores'));
    check(stored === null, `${c.name}: the storage holds no table (${stored})`);
    await context.close();
  }
} finally {
  await close();
  server.close();
  fs.rmSync(fixtures, { recursive: true, force: true });
}
finish();
