// SPDX-License-Identifier: GPL-2.0-or-later
// The picture on the page. The program hands over only what changed at a
// retrace, yet after every one the game's picture on the page is what
// converting the whole display gives, and the stage's canvas, drawn again
// only where it changed, is what drawing it whole gives. The canvas holds
// whole multiples of the game's pixels, and on the screen every game pixel
// shows the same size at any stage size in even scaling, filling the largest
// 4:3 rectangle of the stage; whole multiples and the whole stage in the
// other two ways; the choice kept by the browser.
import { check, finish, launch, openPage, pngPixels, serve } from './lib.mjs';

const server = await serve(null);
const { browser, close } = await launch();

// Watches `frames` retraces of the page at `url` in scaling `mode`, from
// the first; returns how many pictures and drawings were compared and how
// many differed.
async function watch(page, url, frames, mode) {
  await page.evaluateOnNewDocument((frames, mode) => {
    localStorage.setItem('karvosel.scaling', mode);
    window.seen = { pictures: 0, badPictures: 0, firstBad: null, draws: 0, badDraws: 0, firstBadDraw: null };
    const hook = () => {
      const p = window.karvoselPage;
      if (!p) return requestAnimationFrame(hook);
      p.onPresent = () => {
        if (window.seen.pictures >= frames) return;
        const m = p.module;
        const at = m._karvosel_fresh_picture();
        const fresh = new Uint8Array(m.pixels.buffer, at, 256000);
        const shown = p.picture.source.getContext('2d').getImageData(0, 0, 320, 200).data;
        window.seen.pictures++;
        for (let i = 0; i < shown.length; i++) {
          if (shown[i] === fresh[i]) continue;
          window.seen.badPictures++;
          window.seen.firstBad ??= { frame: p.frame, pixel: i >> 2 };
          break;
        }
      };
      p.picture.onDrawn = ((was) => () => {
        was();
        if (window.seen.pictures >= frames) return;
        const c = document.getElementById('screen');
        const whole = document.createElement('canvas');
        whole.width = c.width;
        whole.height = c.height;
        const wx = whole.getContext('2d', { alpha: false });
        p.picture.renderWhole(wx);
        const a = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        const b = wx.getImageData(0, 0, c.width, c.height).data;
        window.seen.draws++;
        for (let i = 0; i < a.length; i++) {
          if (a[i] === b[i]) continue;
          window.seen.badDraws++;
          window.seen.firstBadDraw ??= { frame: p.frame, x: (i >> 2) % c.width, y: Math.floor((i >> 2) / c.width) };
          break;
        }
      })(p.picture.onDrawn);
    };
    hook();
  }, frames, mode);
  await page.goto(url);
  await page.waitForFunction(() => window.karvoselPage.frame >= 0, { timeout: 60000 });
  await page.click('#start');
  await page.waitForFunction((n) => window.seen.pictures >= n, { timeout: 240000, polling: 100 }, frames);
  return page.evaluate(() => window.seen);
}

// Each game row's and column's size in device pixels, from pictures of
// stripes one game pixel wide, as the canvas holds them (`held`, in the
// canvas's own pixels) and as the page shows them on the screen (`rows`,
// `cols`, from a screenshot): a pixel between two game pixels counts to each
// in the measure of its grey.
function sizes(line, n, g0 = 0) {
  const size = new Array(n).fill(0);
  let g = 0;
  for (let i = 0; i < line.length && g < n; i += 4) {
    const white = line[i] / 255, v = ((g + g0) & 1) === 0 ? white : 1 - white;
    size[g] += v;
    if (v >= 1 || g === n - 1) continue;
    size[++g] += 1 - v;
  }
  return { size };
}
async function measure(page) {
  const at = {};
  for (const across of [false, true]) {
    Object.assign(at, await page.evaluate(async (across) => {
      const p = window.karvoselPage.picture;
      const c = document.getElementById('screen');
      // The refusal's words lie over the picture: out of the screenshot.
      document.getElementById('message').style.visibility = 'hidden';
      const px = new Uint8ClampedArray(256000);
      for (let i = 0; i < 64000; i++) {
        const on = ((across ? i % 320 : Math.floor(i / 320)) & 1) === 0;
        px.set([on ? 255 : 0, on ? 255 : 0, on ? 255 : 0, 255], 4 * i);
      }
      p.put(px, [0, 0, 320, 200]);
      await new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
      const line = across ? c.getContext('2d').getImageData(0, c.height >> 1, c.width, 1).data
                          : c.getContext('2d').getImageData(c.width >> 1, 0, 1, c.height).data;
      const stage = document.getElementById('stage');
      const ratio = window.devicePixelRatio || 1;
      const r = c.getBoundingClientRect();
      return { [across ? 'heldCols' : 'heldRows']: Array.from(line), canvasW: c.width, canvasH: c.height, ratio,
               left: r.left * ratio, top: r.top * ratio, shownW: r.width * ratio, shownH: r.height * ratio,
               viewW: Math.round(window.innerWidth * ratio), viewH: Math.round(window.innerHeight * ratio), stageW: Math.round(stage.clientWidth * ratio),
               stageH: Math.round(stage.clientHeight * ratio) };
    }, across));
    const shot = await page.screenshot({ type: 'png' });
    const px = await pngPixels(page, shot);
    at[across ? 'shotCols' : 'shotRows'] = { px, width: px.length / 4 / at.viewH };
  }
  const w = Math.round(at.shownW), h = Math.round(at.shownH), x0 = Math.round(at.left), y0 = Math.round(at.top);
  // The screenshot's line through the middle of the picture, as RGBA.
  const shotLine = ({ px, width }, across) => {
    const out = [];
    for (let i = 0; i < (across ? w : h); i++) {
      const x = across ? x0 + i : x0 + (w >> 1), y = across ? y0 + (h >> 1) : y0 + i;
      const o = 4 * (y * width + x);
      out.push(px[o], px[o + 1], px[o + 2], px[o + 3]);
    }
    return out;
  };
  return { w, h, onPixels: Math.abs(at.left - x0) < 0.01 && Math.abs(at.top - y0) < 0.01 &&
                           Math.abs(at.shownW - w) < 0.01 && Math.abs(at.shownH - h) < 0.01,
           shotFits: at.shotRows.width === at.viewW, canvasW: at.canvasW, canvasH: at.canvasH,
           stageW: at.stageW, stageH: at.stageH, ratio: at.ratio,
           held: { rows: sizes(at.heldRows, 200), cols: sizes(at.heldCols, 320) },
           rows: sizes(shotLine(at.shotRows, false), 200), cols: sizes(shotLine(at.shotCols, true), 320) };
}
const spread = (a) => `${Math.min(...a).toFixed(2)}..${Math.max(...a).toFixed(2)}`;
// Game pixels of one size along a side of `out` device pixels: the sizes
// within what the smooth step from whole multiples can miss by (a step of
// s device pixels a pixel blends over 1/s of a device pixel at each edge,
// not the whole one: up to 1 - 1/s a game pixel; and the browser weighs a
// blend in sixteenths), where nearest pixels would miss by up to a whole one.
function even(m, n, out) {
  const s = (n * Math.ceil(out / n)) / out, by = 1 - 1 / s + 1 / 16;
  return m.size.every((v) => Math.abs(v - out / n) <= by);
}
// The canvas holds each game pixel as a whole multiple, to at least the size
// it is shown at, and the browser shows it on whole device pixels.
function wholeMultiples(m) {
  const kx = Math.ceil(m.w / 320), ky = Math.ceil(m.h / 200);
  return m.onPixels && m.shotFits && m.canvasW === 320 * kx && m.canvasH === 200 * ky &&
         m.held.cols.size.every((v) => v === kx) && m.held.rows.size.every((v) => v === ky);
}
const shown = (m) => `rows ${spread(m.rows.size)} and columns ${spread(m.cols.size)} device pixels`;
const settle = (page) => page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));

try {
  for (const [what, url, frames, mode] of [['the intro fading in and the title menu', '/', 400, 'even'],
                                           ['a demo in play', '/?demo=level1-clear', 600, 'even'],
                                           ['a demo in play in whole multiples', '/?demo=level1-clear', 300, 'integer']]) {
    const { page, context } = await openPage(browser);
    const seen = await watch(page, `${server.url}${url}`, frames, mode);
    check(seen.pictures >= frames && seen.badPictures === 0,
          `${what}: after each of ${seen.pictures} retraces the page's picture is the whole display converted ` +
          `(${seen.badPictures} differ${seen.firstBad ? ', first ' + JSON.stringify(seen.firstBad) : ''})`);
    check(seen.draws > 0 && seen.badDraws === 0,
          `${what}: each of ${seen.draws} drawings of the stage's canvas is the picture drawn whole ` +
          `(${seen.badDraws} differ${seen.firstBadDraw ? ', first ' + JSON.stringify(seen.firstBadDraw) : ''})`);
    await context.close();
  }

  // No program runs on a page that refused its demo: the picture is the
  // test's own.
  const { page, context } = await openPage(browser);
  await page.goto(`${server.url}/?demo=%21`);
  await page.waitForFunction(() => document.getElementById('run-output').dataset.status === 'none');
  check((await page.$eval('#scaling', (s) => s.value)) === 'even', 'even scaling unless the player chose otherwise');
  const stages = [[1280, 800, 1], [1000, 760, 1], [1920, 1080, 1], [700, 500, 1], [1366, 768, 1], [800, 600, 2]];
  for (const mode of ['even', 'integer', 'fit']) {
    await page.select('#scaling', mode);
    for (const [w, h, dpr] of stages) {
      await page.setViewport({ width: w, height: h, deviceScaleFactor: dpr });
      await settle(page);
      const m = await measure(page);
      const at = `${mode}, a ${w}x${h} window at ${dpr} device pixels a pixel: ${m.w}x${m.h} in a ${m.stageW}x${m.stageH} stage`;
      if (mode === 'even') {
        const fills = (m.w === m.stageW && Math.abs(m.h - (m.w * 3) / 4) <= 0.5) ||
                      (m.h === m.stageH && Math.abs(m.w - (m.h * 4) / 3) <= 0.5 && m.w <= m.stageW);
        check(fills && wholeMultiples(m) && even(m.rows, 200, m.h) && even(m.cols, 320, m.w),
              `${at}: fills the stage at 4:3, ${shown(m)}`);
      } else if (mode === 'integer') {
        const n = Math.floor(Math.min(m.stageW / 320, m.stageH / 240));
        const whole = (a) => a.every((v) => Math.abs(v - Math.round(v)) < 1e-6);
        // The canvas is the picture's own device pixels, and so on the screen.
        const own = m.onPixels && m.shotFits && m.canvasW === m.w && m.canvasH === m.h &&
                    m.held.cols.size.join() === m.cols.size.join() && m.held.rows.size.join() === m.rows.size.join();
        check(m.w === 320 * n && m.h === 240 * n && own && m.cols.size.every((v) => v === n) && whole(m.rows.size) &&
              m.rows.size.every((v) => Math.abs(v - 1.2 * n) < 1),
              `${at}: ${n} times 320x240, whole device pixels: ${shown(m)}`);
      } else {
        check(m.w === m.stageW && m.h === m.stageH && wholeMultiples(m) && even(m.rows, 200, m.h) && even(m.cols, 320, m.w),
              `${at}: the whole stage, ${shown(m)}`);
      }
    }
  }
  // Full screen, in even scaling.
  await page.select('#scaling', 'even');
  await page.setViewport({ width: 1000, height: 760 });
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await settle(page);
  await new Promise((ok) => setTimeout(ok, 100));
  const full = await measure(page);
  check(full.h === full.stageH && wholeMultiples(full) && even(full.rows, 200, full.h) && even(full.cols, 320, full.w),
        `full screen: ${full.w}x${full.h} in a ${full.stageW}x${full.stageH} stage, ${shown(full)}`);
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement === null);

  // The choice is kept for the next visit.
  await page.select('#scaling', 'fit');
  await page.reload();
  await page.waitForFunction(() => document.getElementById('run-output').dataset.status === 'none');
  const kept = await page.evaluate(() => ({ chosen: document.getElementById('scaling').value,
                                            mode: window.karvoselPage.picture.mode }));
  check(kept.chosen === 'fit' && kept.mode === 'fit', `the choice is kept by the browser: ${JSON.stringify(kept)}`);
  await context.close();
} finally {
  await close();
  server.close();
}
finish();
