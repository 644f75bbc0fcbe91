// SPDX-License-Identifier: GPL-2.0-or-later
// The emulator anchor that the page's benchmark measures the page against:
// the small DOS program assembles into a js-dos bundle, js-dos shows its
// first frame (the yellow square, whole, on its row) and runs it on, and
// every file it takes comes from this server.
import fs from 'node:fs';
import { anchorMissing, buildAnchor, openAnchor } from './jsdos.mjs';
import { check, finish, launch, openPage, serve, skipUnless } from './lib.mjs';

skipUnless(anchorMissing() === null, anchorMissing());
const dir = buildAnchor();
const server = await serve(dir);
const { browser, close } = await launch();
try {
  const { page } = await openPage(browser);
  const elsewhere = [];
  page.on('request', (r) => {
    if (!r.url().startsWith(`${server.url}/`) && !/^(data|blob):/.test(r.url())) elsewhere.push(r.url());
  });
  // Waited for as long as a loaded machine needs.
  const shown = await openAnchor(page, server, 120000).then(() => true, () => false);
  check(shown, "js-dos draws the program's first frame, its yellow square, on its canvas");
  if (shown) {
    // The yellow pixels on js-dos's canvas: how many, and their box.
    const first = await page.evaluate(() => {
      const c = document.querySelector('#dos canvas');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const box = { n: 0, x0: c.width, y0: c.height, x1: -1, y1: -1, w: c.width, h: c.height };
      for (let i = 0; i < d.length; i += 4) {
        if (d[i] !== 255 || d[i + 1] !== 255 || d[i + 2] !== 85) continue;
        const x = (i / 4) % c.width, y = Math.floor(i / 4 / c.width);
        box.n++;
        box.x0 = Math.min(box.x0, x);
        box.y0 = Math.min(box.y0, y);
        box.x1 = Math.max(box.x1, x);
        box.y1 = Math.max(box.y1, y);
      }
      return box;
    });
    check(first.w === 320 && first.h === 200 && first.n === 1600 && first.x1 - first.x0 === 39 && first.y0 === 80 &&
          first.y1 === 119, `js-dos shows the program's mode 13h frame: its 40x40 square on rows 80-119 (${JSON.stringify(first)})`);
    const moved = await page.waitForFunction((x) => {
      const c = document.querySelector('#dos canvas');
      const d = c.getContext('2d').getImageData(0, 100, c.width, 1).data;
      for (let i = 0; i < d.length; i += 4) if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 85) return i / 4 !== x;
      return false;
    }, { timeout: 120000, polling: 50 }, first.x0).then(() => true, () => false);
    check(moved, 'and runs on: the square moves');
  }
  check(elsewhere.length === 0, `every file comes from this server (${elsewhere.join(' ') || 'none elsewhere'})`);
} finally {
  await close();
  server.close();
  fs.rmSync(dir, { recursive: true, force: true });
}
finish();
