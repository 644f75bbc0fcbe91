// SPDX-License-Identifier: GPL-2.0-or-later
// The page kept for play without a network: after one visit its worker
// holds every file of the build, and with the server gone the page still
// plays, at any of its parameters, its demos included, while a script is
// never answered from the kept files. A rebuilt page, with another version,
// replaces the kept one. The browser finds the page installable.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { check, finish, foreignTable, keptCaches, launch, openPage, pageBuild, runInPage, runTable, scratchDir, serve,
         sourceDir, webDir } from './lib.mjs';

// A copy of the page, to rebuild; the scripts at /fixtures/.
const copy = scratchDir('offline-page');
const first = pageBuild(webDir);
for (const f of [...first.files, ...first.later, 'sw.js', 'sw-build.js']) {
  fs.mkdirSync(path.dirname(path.join(copy, f)), { recursive: true });
  fs.copyFileSync(path.join(webDir, f), path.join(copy, f));
}
const server = await serve(path.join(sourceDir, 'tests/browser/scripts'), { page: copy });
const { browser, close } = await launch();
const cacheOf = (version) => `karvosel ${server.url}/ ${version}`;

// The page loaded, and its first picture shown.
async function firstPicture(page, url) {
  await page.goto(url);
  return page.waitForFunction(() => window.karvoselPage.frame >= 0 && document.getElementById('message').hidden,
                              { timeout: 60000, polling: 50 }).then(() => true, () => false);
}
// What the page ended with: its status and the message in place of the game.
async function ending(page, url) {
  const got = await runInPage(page, url, 120000);
  return { status: got.status, stopped: got.stopped || null, printed: got.printed.join(' / ') };
}

try {
  // Not a private context, where no browser installs a page.
  const { page } = await openPage(browser, browser.defaultBrowserContext());
  await page.goto(`${server.url}/`);
  const caches = await keptCaches(page);
  check(caches.length === 1 && caches[0] === cacheOf(first.version),
        `one visit: the worker keeps this build's cache (${caches.join(', ')})`);
  const keptNow = () => page.evaluate(async (name) =>
    (await (await caches.open(name)).keys()).map((r) => r.url.slice(location.origin.length + 1)).sort(), caches[0]);
  const kept = await keptNow();
  check(JSON.stringify(kept) === JSON.stringify([...first.files].sort()),
        `  holding every file the build names for a player (${kept.length} of ${first.files.length}), ` +
        `none of the headless program's (${first.later.join(', ')})`);

  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0,
        `installable: no errors (${installabilityErrors.map((e) => e.errorId).join(', ') || 'none'})`);
  const manifest = await cdp.send('Page.getAppManifest');
  check(manifest.url.endsWith('/manifest.webmanifest') && manifest.errors.length === 0,
        `  its manifest read without errors (${manifest.errors.map((e) => e.message).join('; ') || 'none'})`);

  // A script online, through the worker, then the same with the server gone.
  const online = await ending(page, `${server.url}/?script=/fixtures/menu_play.txt`);
  check(online.status === 0, `online, a script runs through the worker (status ${online.status})`);
  const keptAfter = await page.waitForFunction(async (name, want) =>
    (await (await caches.open(name)).keys()).length === want, { timeout: 60000, polling: 100 }, caches[0],
    first.files.length + first.later.length).then(keptNow, keptNow);
  check(JSON.stringify(keptAfter) === JSON.stringify([...first.files, ...first.later].sort()),
        `  and the headless program kept once fetched (${keptAfter.length} files)`);

  // The player's high-score table, which the browser's storage keeps, not
  // the worker.
  const table = foreignTable('OF');
  await page.evaluate((t) => localStorage.setItem('karvosel.highScores', t), table.toString('base64'));

  await server.down();
  check(await firstPicture(page, `${server.url}/`), 'offline: a reload shows the first picture');
  check((await runTable(page)) === table.toString('base64'), '  and plays the high-score table the browser keeps');
  const cases = [
    { query: '?headless&demo=level1-lost-ship', want: (r) => r.status === 0 && r.printed.endsWith('in sync') },
    { query: '?headless&demo=level1-clear&data=/KARVOSEL.DAT', want: (r) => r.status === 0 && r.printed.endsWith('in sync') },
    { query: '?script=/fixtures/menu_play.txt',
      want: (r) => r.status === null && /^Could not fetch the script \/fixtures\/menu_play.txt: .+\.$/.test(r.stopped) },
    // A file of the page asked for with a query is not the kept one: the
    // game finds no data file.
    { query: '?headless&data=KARVOSEL.DAT%3Fagain',
      want: (r) => r.status !== 0 && r.printed.startsWith('Failed to open RLEDAT file!') },
  ];
  for (const c of cases) {
    const r = await ending(page, `${server.url}/index.html${c.query}`);
    check(c.want(r), `offline, ${c.query}: status ${r.status}, ${r.stopped || r.printed}`);
  }
  check(await firstPicture(page, `${server.url}/?demo=level1-clear`), 'offline, ?demo=level1-clear: the demo plays');

  // The page rebuilt: another title, and the version the build gives it.
  const html = path.join(copy, 'index.html');
  fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<title>Karvosel</title>', '<title>Karvosel again</title>'));
  const list = path.join(copy, 'kept.txt'), laterList = path.join(copy, 'later.txt');
  fs.writeFileSync(list, first.files.join('\n') + '\n');
  fs.writeFileSync(laterList, first.later.join('\n') + '\n');
  const made = spawnSync(process.env.CMAKE, [`-DDIR=${copy}`, `-DFILE_LIST=${list}`, `-DLATER_LIST=${laterList}`,
                                             '-DWORKER=sw.js',
                                             `-DOUT=${path.join(copy, 'sw-build.js')}`, '-P',
                                             path.join(sourceDir, 'src/host/web/page_version.cmake')],
                         { encoding: 'utf8' });
  fs.rmSync(list);
  fs.rmSync(laterList);
  const second = pageBuild(copy);
  check(made.status === 0 && second.version !== first.version &&
        JSON.stringify(second.files) === JSON.stringify(first.files) &&
        JSON.stringify(second.later) === JSON.stringify(first.later),
        `a changed page is another version (${first.version} -> ${second.version}) ${made.stderr}`);
  await server.up();
  await page.goto(`${server.url}/`);
  check((await page.title()) === 'Karvosel again', 'online, the rebuilt page shows at once, the network first');
  const replaced = await page.waitForFunction(async (want) => {
    const names = await caches.keys();
    return names.length === 1 && names[0] === want;
  }, { timeout: 120000, polling: 200 }, cacheOf(second.version)).then(() => true, () => false);
  check(replaced, `online again, the new build's cache replaces the old (${(await keptCaches(page)).join(', ')})`);
  await server.down();
  const shown = await firstPicture(page, `${server.url}/`);
  const title = await page.title();
  check(shown && title === 'Karvosel again', `offline, the rebuilt page plays ("${title}")`);
} finally {
  await close();
  server.close();
  fs.rmSync(copy, { recursive: true, force: true });
}
finish();
