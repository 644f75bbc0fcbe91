// SPDX-License-Identifier: GPL-2.0-or-later
// What the browser tests share: the page served from 127.0.0.1 on a free
// port, Debian's chromium driven through puppeteer-core, the native
// headless program to compare with, and pictures compared pixel by pixel.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

export const webDir = process.env.WEB_DIR;
export const native = process.env.KARVOSEL;
export const sourceDir = process.env.SOURCE_DIR;
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// Exit status 77: CTest counts the test as skipped.
export function skipUnless(ok, why) {
  if (ok) return;
  console.log(`skipped: ${why}`);
  process.exit(77);
}
skipUnless(webDir && fs.existsSync(path.join(webDir, 'karvosel.wasm')), `no page built in ${webDir} (cmake --preset web)`);
skipUnless(fs.existsSync(chromium), `no browser at ${chromium}`);
let puppeteer = null;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch (e) {
  skipUnless(false, 'no puppeteer-core (npm ci in tests/browser)');
}

export function scratchDir(name) {
  const base = process.env.TEST_TMPDIR || os.tmpdir();
  return fs.mkdtempSync(path.join(base, `browser-${name}-`));
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.png': 'image/png', '.json': 'application/json',
                '.ico': 'image/vnd.microsoft.icon', '.webmanifest': 'application/manifest+json' };

// Serves the page at / and `extra` (a directory) at /fixtures/, and keeps
// the path of every request in `requests`. Options: `cors`, every answer
// open to any site; `answer(req, res, path)`, the test's own answers,
// returning true for a request it has answered; `page`, another folder to
// serve as the page. `down()` stops the server, its open connections too,
// as a network gone; `up()` serves again at the same address.
export async function serve(extra, { cors = false, answer = null, page = webDir } = {}) {
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let root = page, rel = decodeURIComponent(url.pathname);
    requests.push(rel);
    if (cors) res.setHeader('access-control-allow-origin', '*');
    if (answer && answer(req, res, rel)) return;
    if (rel.startsWith('/fixtures/') && extra) {
      root = extra;
      rel = rel.slice('/fixtures'.length);
    }
    if (rel === '/') rel = '/index.html';
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream',
                         'cache-control': 'no-store' });
    res.end(fs.readFileSync(file));
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const port = server.address().port;
  return {
    url: `http://127.0.0.1:${port}`,
    requests,
    close: () => server.close(),
    down: () => new Promise((ok) => {
      server.close(ok);
      server.closeAllConnections();
    }),
    up: () => new Promise((ok) => server.listen(port, '127.0.0.1', ok)),
  };
}

// What the page's worker keeps, as the build wrote it into `dir`'s
// sw-build.js: { version, files, later } (kept at once, and once fetched).
export function pageBuild(dir) {
  const text = fs.readFileSync(path.join(dir, 'sw-build.js'), 'utf8');
  return JSON.parse(text.slice(text.indexOf('{'), text.lastIndexOf('}') + 1));
}

// The names of the page's caches in `page` (its worker's, one a build),
// once its worker is active, its build's files kept. Not once it controls
// the page: a page whose load began while the worker was still installing
// is never claimed when the worker's claim came before that load's new
// document; the next load is controlled.
export async function keptCaches(page) {
  await page.waitForFunction(() => navigator.serviceWorker.ready.then((r) => r.active !== null),
                             { timeout: 120000, polling: 100 });
  return page.evaluate(() => caches.keys());
}

export async function launch() {
  const profile = scratchDir('profile');
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--mute-audio', `--user-data-dir=${profile}`,
                '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, pipe: true,
                                           defaultViewport: { width: 1000, height: 760 } });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page in a context of its own (its own storage) unless one is given.
export async function openPage(browser, context) {
  const ctx = context || (await browser.createBrowserContext());
  const page = await ctx.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message, e.stack));
  return { page, context: ctx };
}

// Loads the page with these parameters and waits for the program's end;
// returns what it left in #run-output.
export async function runInPage(page, url, timeout = 240000) {
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('run-output').dataset.status !== undefined,
                             { timeout, polling: 100 });
  return JSON.parse(await page.$eval('#run-output', (e) => e.textContent));
}

// The bytes of the high-score table at the end of the data file, as the
// program loaded in `page` has them.
export async function scoreTailBytes(page) {
  // The program's exports are there once its WebAssembly has loaded.
  await page.waitForFunction(() => typeof window.karvoselPage.module?._karvosel_score_tail_bytes === 'function',
                             { timeout: 0, polling: 50 });
  return page.evaluate(() => window.karvoselPage.module._karvosel_score_tail_bytes());
}

// A high-score table the shipped file could never hold: ten entries of
// -500 points named by `tag` (two letters and the place), so that any game
// enters it and a run that plays it can only have taken it from the page's
// storage.
export function foreignTable(tag) {
  const table = Buffer.alloc(80);
  for (let i = 0; i < 10; i++) {
    table.write(`${tag}${i}`, 8 * i, 'latin1');
    table.writeInt32LE(-1, 8 * i + 3);
    table.write('1', 8 * i + 7, 'latin1');
  }
  return table;
}

// The high-score table of the run on `page`, as its data file holds it
// (base64).
export function runTable(page) {
  return page.evaluate(() => {
    const data = window.karvoselPage.module.FS.readFile('/run/KARVOSEL.DAT');
    return btoa(String.fromCharCode(...data.subarray(data.length - 80)));
  });
}

// Runs the native headless program in a fresh directory holding a copy of
// the page's data file (with `scores`, a whole table, at its end, if given);
// returns its status, output and every file it left.
export function runNative(args, dir, scores) {
  const data = fs.readFileSync(path.join(webDir, 'KARVOSEL.DAT'));
  if (scores) scores.copy(data, data.length - scores.length);
  fs.writeFileSync(path.join(dir, 'KARVOSEL.DAT'), data);
  const r = spawnSync(native, args, { cwd: dir, encoding: 'utf8' });
  const files = {};
  for (const name of fs.readdirSync(dir)) files[name] = fs.readFileSync(path.join(dir, name));
  return { status: r.status, printed: (r.stdout + r.stderr).split('\n').filter((l) => l !== ''), files };
}

// The RGBA pixels of a PNG, decoded by the browser without colour
// management, so that the bytes are those in the file.
export async function pngPixels(page, bytes) {
  const b64 = Buffer.from(bytes).toString('base64');
  return Buffer.from(await page.evaluate(async (data) => {
    const blob = await (await fetch('data:image/png;base64,' + data)).blob();
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const x = c.getContext('2d');
    x.drawImage(bitmap, 0, 0);
    const px = x.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let s = '';
    for (let i = 0; i < px.length; i += 0x8000) s += String.fromCharCode(...px.subarray(i, i + 0x8000));
    return btoa(s);
  }, b64), 'base64');
}

// Pixels that differ between two 320x200 RGBA pictures, outside `except`
// ({x, y, w, h}, if given).
export function differingPixels(a, b, except) {
  if (a.length !== 320 * 200 * 4 || b.length !== a.length) return -1;
  let n = 0;
  for (let i = 0; i < 64000; i++) {
    const x = i % 320, y = Math.floor(i / 320);
    if (except && x >= except.x && x < except.x + except.w && y >= except.y && y < except.y + except.h) continue;
    for (let k = 0; k < 4; k++) {
      if (a[4 * i + k] !== b[4 * i + k]) {
        n++;
        break;
      }
    }
  }
  return n;
}

// A small test runner: named cases, every failure reported, exit 1 if any.
let failures = 0;
export function check(ok, what) {
  if (ok) {
    console.log(`  ok   ${what}`);
  } else {
    failures++;
    console.log(`  FAIL ${what}`);
  }
  return ok;
}
export function finish() {
  console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
  process.exit(failures ? 1 : 0);
}
