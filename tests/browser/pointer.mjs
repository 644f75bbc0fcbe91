// SPDX-License-Identifier: GPL-2.0-or-later
// The pointer and the wheel in play: the browser's release of the pointer
// (here the page's own exitPointerLock, called from outside the page's
// code, as the browser's Esc or a switched tab would) pauses the game and
// never ends it, and a click goes on; the wheel in play leaves the page
// where it was, and outside play it scrolls the page as ever.
import { check, finish, launch, openPage, serve } from './lib.mjs';

const server = await serve(null);
const { browser, close } = await launch();
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
try {
  const { page } = await openPage(browser);
  // A short window, so that the page can scroll.
  await page.setViewport({ width: 900, height: 500 });
  await page.goto(`${server.url}/`);
  await page.waitForFunction(() => window.karvoselPage.frame >= 0, { timeout: 60000 });
  const frame = () => page.evaluate(() => window.karvoselPage.frame);
  // Every wheel event the page let through, seen after the page's own
  // listener, with where the page stood.
  await page.evaluate(() => {
    window.wheels = [];
    window.addEventListener('wheel', (e) => window.wheels.push({ prevented: e.defaultPrevented }));
  });
  const wheel = async () => {
    const seen = await page.evaluate(() => window.wheels.length);
    const box = await page.$eval('#screen', (c) => {
      const r = c.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await page.mouse.move(box.x, box.y);
    await page.mouse.wheel({ deltaY: 240 });
    await page.waitForFunction((n) => window.wheels.length > n, { timeout: 10000 }, seen);
    return page.evaluate(() => window.wheels[window.wheels.length - 1].prevented);
  };

  await page.click('#start');
  await page.waitForFunction(() => document.pointerLockElement !== null, { timeout: 10000 });
  const prevented = await wheel();
  check(prevented && (await page.evaluate(() => window.scrollY)) === 0,
        `the wheel in play leaves the page where it was (prevented: ${prevented})`);

  // The browser gives the pointer back.
  await page.evaluate(() => document.exitPointerLock());
  await page.waitForSelector('#start:not([hidden])', { timeout: 10000 }).catch(() => {});
  const releasedAt = await frame();
  await sleep(1000);
  const standing = (await frame()) - releasedAt;
  const says = await page.$eval('#start', (b) => !b.hidden && b.textContent === 'Click to continue');
  check(standing <= 2 && says && (await page.evaluate(() => window.karvoselPage.state())) === 0,
        `the pointer given back pauses the game (${standing} frames in 1 s, the page asks for a click)`);
  check(await page.$eval('#run-output', (e) => e.dataset.status === undefined), 'and it does not end it');
  // Paused, the wheel scrolls the page.
  const free = await wheel();
  await page.waitForFunction(() => window.scrollY > 0, { timeout: 10000 }).catch(() => {});
  check(!free && (await page.evaluate(() => window.scrollY)) > 0, 'paused, the wheel scrolls the page');
  await page.evaluate(() => window.scrollTo(0, 0));

  await page.click('#start');
  await page.waitForFunction(() => document.pointerLockElement !== null, { timeout: 10000 });
  const goesOnAt = await frame();
  await page.waitForFunction((f) => window.karvoselPage.frame > f + 10, { timeout: 10000 }, goesOnAt).catch(() => {});
  check((await frame()) > goesOnAt + 10, 'a click takes the pointer again and the game goes on');
} finally {
  await close();
  server.close();
}
finish();
