// SPDX-License-Identifier: GPL-2.0-or-later
// The page in one archive: exactly the files to serve (the page's own, the
// program, the data file, the demos, the icons, the worker's), each as the
// build made it, and nothing of the build itself; unpacked and served as
// it is, the page plays, and its worker keeps all of it.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { check, finish, keptCaches, launch, openPage, pageBuild, runInPage, scratchDir, serve, sourceDir,
         webDir } from './lib.mjs';

const bundle = path.join(webDir, 'bundle/karvosel-web.zip');
const cmake = (args, cwd) => spawnSync(process.env.CMAKE, ['-E', 'tar', ...args], { cwd, encoding: 'utf8' });

// What the page must serve, from the tree: every file of web/, the shipped
// demos, the package's icons, and what the build makes.
const want = [
  ...fs.readdirSync(path.join(sourceDir, 'web')),
  ...fs.readdirSync(path.join(sourceDir, 'demos')).filter((f) => f.endsWith('.demo')).map((f) => `demos/${f}`),
  ...fs.readdirSync(path.join(sourceDir, 'dist/icons')).map((size) => `icons/karvosel-${size}.png`),
  'karvosel.js', 'karvosel.wasm', 'karvosel-headless.js', 'karvosel-headless.wasm', 'KARVOSEL.DAT', 'favicon.ico',
  'sw-build.js',
].sort();

const listed = cmake(['tf', bundle]);
const names = listed.stdout.split('\n').filter((l) => l !== '').sort();
check(listed.status === 0 && JSON.stringify(names) === JSON.stringify(want),
      `the archive holds exactly the files to serve (${names.length} of ${want.length}` +
      `; more: ${names.filter((n) => !want.includes(n)).join(' ') || 'none'}` +
      `; missing: ${want.filter((n) => !names.includes(n)).join(' ') || 'none'})`);

const unpacked = scratchDir('bundle');
// The archive unpacked, served as the site's root and as a folder below it.
const server = await serve(unpacked, { page: unpacked });
const { browser, close } = await launch();
try {
  const out = cmake(['xf', bundle], unpacked);
  const differ = want.filter((f) => !fs.existsSync(path.join(unpacked, f)) ||
                                    !fs.readFileSync(path.join(unpacked, f)).equals(fs.readFileSync(path.join(webDir, f))));
  check(out.status === 0 && differ.length === 0, `each file as the build made it (differing: ${differ.join(' ') || 'none'})`);
  const build = pageBuild(unpacked);
  const kept = [...build.files, ...build.later].sort();
  check(JSON.stringify(kept) === JSON.stringify(want.filter((f) => f !== 'sw.js' && f !== 'sw-build.js')),
        `the worker keeps every file but its own (${kept.length}), the headless program's once fetched ` +
        `(${build.later.join(', ')})`);

  const { page } = await openPage(browser);
  for (const folder of ['/', '/fixtures/']) {
    const got = await runInPage(page, `${server.url}${folder}?headless&demo=level1-lost-ship`);
    check(got.status === 0 && got.printed.some((l) => l.endsWith('in sync')),
          `served from the archive at ${folder}, a demo plays in sync`);
    await page.goto(`${server.url}${folder}`);
    await keptCaches(page);
  }
  // Each copy keeps its own cache, neither deleting the other's.
  const caches = (await page.evaluate(() => caches.keys())).sort();
  const version = pageBuild(unpacked).version;
  check(JSON.stringify(caches) === JSON.stringify([`karvosel ${server.url}/ ${version}`,
                                                   `karvosel ${server.url}/fixtures/ ${version}`]),
        `the copies in two folders keep a cache each (${caches.join(', ')})`);
  await server.down();
  await page.reload();
  const shown = await page.waitForFunction(() => window.karvoselPage.frame >= 0, { timeout: 60000, polling: 50 })
    .then(() => true, () => false);
  check(shown, 'offline after one visit, the copy in the folder shows its first picture');
} finally {
  await close();
  server.close();
  fs.rmSync(unpacked, { recursive: true, force: true });
}
finish();
