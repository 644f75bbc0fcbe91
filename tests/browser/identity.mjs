// SPDX-License-Identifier: GPL-2.0-or-later
// The same scripts, natively headless and in the page: every state dump,
// the tone log, the final high-score table, the printed end and the exit
// status are byte for byte the same, and every screenshot pixel for pixel.
import fs from 'node:fs';
import path from 'node:path';
import { check, differingPixels, finish, launch, openPage, pngPixels, runInPage, runNative, scoreTailBytes, scratchDir,
         serve, sourceDir } from './lib.mjs';

// Under tests/: the page's own three, and the script the native tests end
// with a quit from outside the game.
const tests = path.join(sourceDir, 'tests');
const cases = [
  { script: 'browser/scripts/menu_play.txt', mode: null },
  { script: 'browser/scripts/game_over.txt', mode: null },
  { script: 'browser/scripts/level_clear.txt', mode: 'd' },
  { script: 'data/scripts/start_and_quit.txt', mode: null },
];

const server = await serve(tests);
const { browser, close } = await launch();
try {
  for (const c of cases) {
    console.log(`== ${c.script}${c.mode ? ` (mode ${c.mode})` : ''}`);
    const dir = scratchDir('identity');
    fs.copyFileSync(path.join(tests, c.script), path.join(dir, 'script.txt'));
    const want = runNative([...(c.mode ? [c.mode] : []), '--headless', '--data', 'KARVOSEL.DAT', '--script',
                            'script.txt', '--tone-log', 'tones.log'], dir);
    const { page, context } = await openPage(browser);
    const got = await runInPage(page, `${server.url}/?script=/fixtures/${c.script}${c.mode ? `&mode=${c.mode}` : ''}`);
    check(got.status === want.status, `exit status ${got.status} (native ${want.status})`);
    check(JSON.stringify(got.printed) === JSON.stringify(want.printed),
          `printed ${JSON.stringify(got.printed)} (native ${JSON.stringify(want.printed)})`);
    const tail = want.files['KARVOSEL.DAT'].subarray(-(await scoreTailBytes(page)));
    check(got.highScores === tail.toString('base64'), 'high-score table at the end');
    const captures = Object.keys(want.files).filter((n) => n !== 'KARVOSEL.DAT' && n !== 'script.txt').sort();
    check(JSON.stringify(Object.keys(got.files).sort()) === JSON.stringify(captures),
          `the same captures: ${captures.join(' ')}`);
    check(captures.some((n) => n.endsWith('.png')) && captures.includes('tones.log') && want.files['tones.log'].length > 0,
          'the run has screenshots and tones to compare');
    for (const name of captures) {
      if (!got.files[name]) continue;
      const mine = Buffer.from(got.files[name], 'base64');
      if (name.endsWith('.png')) {
        const n = differingPixels(await pngPixels(page, mine), await pngPixels(page, want.files[name]));
        check(n === 0, `${name}: ${n} pixels differ`);
      } else {
        check(mine.equals(want.files[name]), `${name}: ${mine.length} bytes, the same`);
      }
    }
    await context.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
} finally {
  await close();
  server.close();
}
finish();
