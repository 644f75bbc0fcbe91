// SPDX-License-Identifier: GPL-2.0-or-later
// The picture on the page in whole multiples (the page's other ways of
// scaling are picture.mjs's): 4:3, sharp, the largest whole multiple of
// 320x240 that the stage holds, letterboxed when the stage is smaller; the
// full-screen button gives it the whole screen and takes it back. And the
// page's icon, at /favicon.ico where browsers look for it unasked.
import { check, finish, launch, openPage, serve } from './lib.mjs';

const server = await serve(null);
const { browser, close } = await launch();
try {
  const { page } = await openPage(browser);
  await page.goto(`${server.url}/`);
  await page.waitForFunction(() => window.karvoselPage.frame >= 0);
  await page.select('#scaling', 'integer');
  const icon = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="icon"]');
    const r = await fetch('/favicon.ico');
    const head = Array.from(new Uint8Array(await r.arrayBuffer()).subarray(0, 6));
    return { named: link && new URL(link.href).pathname, status: r.status, head: head.join(' ') };
  });
  // An icon file (0, type 1) of three sizes.
  check(icon.named === '/favicon.ico' && icon.status === 200 && icon.head === '0 0 1 0 3 0',
        `the page's icon: ${JSON.stringify(icon)}`);
  const measure = () => page.evaluate(() => {
    const c = document.getElementById('screen').getBoundingClientRect();
    const s = document.getElementById('stage');
    return { w: c.width, h: c.height, stageW: s.clientWidth, stageH: s.clientHeight,
             pixelated: getComputedStyle(document.getElementById('screen')).imageRendering,
             full: document.fullscreenElement === document.getElementById('player') };
  });
  // The page lays the picture out again on its resize events.
  const settle = async () => {
    await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(() => ok()))));
    await new Promise((ok) => setTimeout(ok, 100));
  };
  const fits = (m) => {
    const scale = Math.min(m.stageW / 320, m.stageH / 240);
    const want = scale >= 1 ? Math.floor(scale) : scale;
    return Math.abs(m.w - 320 * want) < 0.5 && Math.abs(m.h - 240 * want) < 0.5;
  };
  for (const [w, h] of [[1000, 760], [1920, 1080], [500, 400], [700, 500], [300, 260]]) {
    await page.setViewport({ width: w, height: h });
    await settle();
    const m = await measure();
    check(fits(m) && Math.abs(m.w / m.h - 4 / 3) < 0.01,
          `a ${w}x${h} window: the picture is ${m.w}x${m.h} in a ${m.stageW}x${m.stageH} stage`);
  }
  check((await measure()).pixelated === 'pixelated', 'the picture is shown sharp');

  await page.setViewport({ width: 1000, height: 760 });
  await settle();
  const before = await measure();
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await settle();
  const full = await measure();
  check(full.full && fits(full) && full.stageH > before.stageH,
        `full screen: the picture ${full.w}x${full.h} in a ${full.stageW}x${full.stageH} stage (was ${before.stageW}x${before.stageH})`);
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement === null);
  await settle();
  const back = await measure();
  check(!back.full && back.w === before.w, 'and back');
} finally {
  await close();
  server.close();
}
finish();
