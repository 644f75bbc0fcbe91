// SPDX-License-Identifier: GPL-2.0-or-later
// What a link can hand the page: a script, a data file or a demo of the
// page's own site only. One of another site (served here with every answer
// open to any site), a data:, blob: or javascript: URL is refused with a
// line saying so, fetching nothing, and the program never starts; a file
// that cannot be fetched is named on the page with why, and the page ends.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { check, finish, launch, openPage, scratchDir, serve, sourceDir, webDir } from './lib.mjs';

const fixtures = scratchDir('links');
fs.copyFileSync(path.join(sourceDir, 'tests/browser/scripts/game_over.txt'), path.join(fixtures, 'game_over.txt'));
fs.copyFileSync(path.join(webDir, 'KARVOSEL.DAT'), path.join(fixtures, 'KARVOSEL.DAT'));
fs.copyFileSync(path.join(sourceDir, 'demos/level1-lost-ship.demo'), path.join(fixtures, 'level1-lost-ship.demo'));
const other = await serve(fixtures, { cors: true });
// A connection dropped before any answer, and a redirect to the other site.
const own = await serve(fixtures, {
  answer(req, res, rel) {
    if (rel.startsWith('/hang-up/')) {
      req.socket.destroy();
      return true;
    }
    if (rel.startsWith('/away/')) {
      res.writeHead(302, { location: `${other.url}/fixtures/${rel.slice('/away/'.length)}` });
      res.end();
      return true;
    }
    return false;
  },
});

const forged = 'at 5 vga KARVOSEL.DAT\nat 2000 quit\n';
const refused = [
  ['script', `data:,${encodeURIComponent(forged)}`],
  ['script', `${other.url}/fixtures/game_over.txt`],
  ['script', `${other.url.replace('http:', '')}/fixtures/game_over.txt`],
  ['script', `blob:${own.url}/5d1c1d9e-3a52-4c49-9b1e-0d6a3d6f0e11`],
  ['script', 'javascript:alert(1)'],
  ['script', ''],
  ['data', 'data:application/octet-stream;base64,S0FSVk9TRUw='],
  ['data', `${other.url}/fixtures/KARVOSEL.DAT`],
  ['demo', 'data:,KARVDEMO'],
  ['demo', `${other.url}/fixtures/level1-lost-ship.demo`],
  ['demo', '../fixtures/level1-lost-ship'],
];
// The file as the page names it, and what it must say after it.
const failed = [
  { query: 'script=/fixtures/no_such_script.txt', file: 'the script /fixtures/no_such_script.txt', why: 'HTTP 404 Not Found' },
  { query: 'script=/hang-up/game_over.txt', file: 'the script /hang-up/game_over.txt', why: null },
  { query: 'script=/away/game_over.txt', file: 'the script /away/game_over.txt', why: null },
  { query: 'demo=no-such-demo', file: 'the demo demos/no-such-demo.demo', why: 'HTTP 404 Not Found' },
  { query: 'headless&demo=no-such-demo', file: 'the demo demos/no-such-demo.demo', why: 'HTTP 404 Not Found' },
  // The data file missing: the game itself says so, and the page says why.
  { query: 'data=/fixtures/NO_SUCH.DAT', file: 'the data file /fixtures/NO_SUCH.DAT', why: 'HTTP 404 Not Found', game: true },
  { query: 'data=/hang-up/KARVOSEL.DAT', file: 'the data file /hang-up/KARVOSEL.DAT', why: null, game: true },
];

const { browser, close } = await launch();
try {
  const { page } = await openPage(browser);
  // Loads the page and waits for its end; `held` says whether the program
  // was held back at its start: the runtime has taken the page's set-up
  // and gone no further.
  const visit = async (query) => {
    own.requests.length = 0;
    other.requests.length = 0;
    await page.goto(`${own.url}/?${query}`);
    await page.waitForFunction(() => document.getElementById('run-output').dataset.status !== undefined,
                               { timeout: 120000, polling: 100 });
    const status = await page.$eval('#run-output', (e) => e.dataset.status);
    let held = false;
    if (status === 'none') {
      // A page that refused a file makes no program at all.
      await page.waitForFunction(() => !window.karvoselPage.module || window.karvoselPage.module.preRun.length === 0,
                                 { timeout: 120000, polling: 100 });
      held = await page.evaluate(() => window.karvoselPage.module?.calledRun !== true && window.karvoselPage.frame === -1);
    }
    const message = await page.$eval('#message', (m) => (m.hidden ? null : m.textContent));
    const start = await page.$eval('#start', (b) => b.hidden);
    return { status, held, message, startHidden: start };
  };

  for (const [name, value] of refused) {
    const query = new URLSearchParams({ [name]: value }).toString();
    const got = await visit(query);
    const shown = got.message === null ? '(nothing)' : got.message;
    check(got.message !== null && !got.message.includes('\n') && got.message.startsWith(`Refused ?${name}=`) &&
          got.startHidden, `?${name}=${value.slice(0, 50)}: "${shown}"`);
    const fetched = [...own.requests, ...other.requests].filter((r) => r.startsWith('/fixtures/') ||
                                                                      r.includes('KARVOSEL.DAT') || r.startsWith('/demos/'));
    check(got.status === 'none' && got.held && fetched.length === 0,
          `  fetches nothing (${fetched.join(' ') || 'nothing'}) and the program never starts`);
  }

  for (const c of failed) {
    const got = await visit(c.query);
    const said = `Could not fetch ${c.file}: `;
    const line = got.message === null ? '' : got.message.split('\n').find((l) => l.startsWith(said)) || '';
    const why = line.slice(said.length, -1);
    check(line !== '' && line.endsWith('.') && (c.why === null ? why !== '' : why === c.why) && got.startHidden,
          `?${c.query}: "${line || got.message}"`);
    if (c.game) {
      check(/^\d+$/.test(got.status) && got.status !== '0' && got.message.startsWith('Failed to open RLEDAT file!\n'),
            `  the game ran and said so itself (status ${got.status})`);
    } else {
      check(got.status === 'none' && got.held, `  the program never starts (status ${got.status})`);
    }
    check(other.requests.length === 0, `  nothing asked of the other site (${other.requests.join(' ') || 'nothing'})`);
  }

  // The game's mode letter reaches the player's program and the headless
  // one alike: 'v' says the game's banner, as the native program does.
  const banner = spawnSync(process.env.KARVOSEL, ['v'], { encoding: 'utf8' });
  const bannerLine = `${banner.stdout}${banner.stderr}`.split('\n')[0];
  for (const query of ['mode=v', 'mode=v&headless']) {
    const got = await visit(query);
    check(bannerLine.startsWith('Karvosel') && got.message !== null && got.message.split('\n')[0] === bannerLine &&
          got.status === String(banner.status), `?${query}: the game's banner, "${(got.message || '').split('\n')[0]}" ` +
          `(status ${got.status}, native ${banner.status})`);
  }
} finally {
  await close();
  own.close();
  other.close();
  fs.rmSync(fixtures, { recursive: true, force: true });
}
finish();
