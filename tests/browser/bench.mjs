// SPDX-License-Identifier: GPL-2.0-or-later
// The page's figures in headless chromium (a benchmark, not a test): the
// transfer size of everything the page loads, the time from navigation to
// the first picture, the CPU of all the browser's processes and the
// renderer's memory in the idle title menu and in play, the main thread's
// time per frame and per second while a demo plays at the game's pace, and
// the headless replay's speed.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, openPage, serve, webDir } from './lib.mjs';

// The CPU time of the browser and every process below it (clock ticks),
// and the largest anonymous memory of a renderer (KiB), from /proc.
function browserProcesses(browser) {
  const all = new Map();
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      all.set(Number(pid), { ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) });
    } catch (e) {}
  }
  const ours = new Set([browser.process().pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, p] of all) if (!ours.has(pid) && ours.has(p.ppid)) ours.add(pid), (grew = true);
  }
  let ticks = 0, rendererKiB = 0;
  for (const pid of ours) {
    ticks += all.get(pid)?.ticks || 0;
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      const rss = /RssAnon:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (rss) rendererKiB = Math.max(rendererKiB, Number(rss[1]));
    } catch (e) {}
  }
  return { ticks, rendererKiB };
}
// The share of one core that all the browser's processes took over `seconds`.
async function browserCpu(browser) {
  const a = browserProcesses(browser), t0 = performance.now();
  await new Promise((ok) => setTimeout(ok, seconds * 1000));
  const b = browserProcesses(browser), wall = (performance.now() - t0) / 1000;
  return `${(((b.ticks - a.ticks) / 100 / wall) * 100).toFixed(1)} % of one core, renderer RssAnon ${(b.rendererKiB / 1024).toFixed(1)} MiB`;
}

const seconds = Number(process.env.BENCH_SECONDS || 10);
const files = ['index.html', 'page.js', 'picture.js', 'page.css', 'karvosel.js', 'karvosel.wasm', 'KARVOSEL.DAT'];
let raw = 0, gz = 0, br = 0;
console.log('transfer (bytes: raw / gzip -9 / brotli):');
for (const f of files) {
  const bytes = fs.readFileSync(path.join(webDir, f));
  const g = zlib.gzipSync(bytes, { level: 9 }).length;
  const b = zlib.brotliCompressSync(bytes).length;
  raw += bytes.length;
  gz += g;
  br += b;
  console.log(`  ${f.padEnd(14)} ${String(bytes.length).padStart(8)} ${String(g).padStart(8)} ${String(b).padStart(8)}`);
}
console.log(`  ${'total'.padEnd(14)} ${String(raw).padStart(8)} ${String(gz).padStart(8)} ${String(br).padStart(8)}`);

const server = await serve(null);
const { browser, close } = await launch();
try {
  const firsts = [];
  for (let i = 0; i < 7; i++) {
    const { page, context } = await openPage(browser);
    await page.goto(`${server.url}/`);
    await page.waitForFunction(() => window.karvoselPage.firstPicture !== null, { timeout: 10000 });
    firsts.push(await page.evaluate(() => window.karvoselPage.firstPicture));
    await context.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first picture after navigation: median ${firsts[3].toFixed(1)} ms (min ${firsts[0].toFixed(1)}, max ${firsts[6].toFixed(1)})`);

  // The title menu standing still, as a player leaves it.
  {
    const { page, context } = await openPage(browser);
    await page.goto(`${server.url}/`);
    await page.waitForFunction(() => window.karvoselPage.frame >= 0);
    await page.click('#start');
    await new Promise((ok) => setTimeout(ok, 3000));
    console.log(`idle title menu, all browser processes: ${await browserCpu(browser)}`);
    await context.close();
  }

  // A demo at the game's pace: main-thread time over `seconds` of play.
  const { page, context } = await openPage(browser);
  await page.goto(`${server.url}/?demo=level1-clear`);
  await page.click('#start');
  await new Promise((ok) => setTimeout(ok, 2000));
  const sample = async () => {
    const m = await page.metrics();
    return { task: m.TaskDuration, script: m.ScriptDuration, frame: await page.evaluate(() => window.karvoselPage.frame),
             at: performance.now() };
  };
  const a = await sample();
  const cpu = await browserCpu(browser);
  const b = await sample();
  const wall = (b.at - a.at) / 1000, frames = b.frame - a.frame;
  console.log(`play at the game's pace: ${frames} frames in ${wall.toFixed(2)} s (${(frames / wall).toFixed(2)} Hz)`);
  console.log(`  main thread per frame: ${(((b.task - a.task) / frames) * 1000).toFixed(3)} ms (script ${(((b.script - a.script) / frames) * 1000).toFixed(3)} ms)`);
  console.log(`  main thread per second of play: ${(((b.task - a.task) / wall) * 1000).toFixed(1)} ms (${(((b.task - a.task) / wall) * 100).toFixed(1)} % of one core)`);
  console.log(`  all browser processes: ${cpu}`);
  await context.close();

  // The headless replay, as fast as the page goes.
  const other = await openPage(browser);
  const started = Date.now();
  await other.page.goto(`${server.url}/?headless&demo=level1-clear`);
  await other.page.waitForFunction(() => document.getElementById('run-output').dataset.status !== undefined,
                                   { timeout: 120000 });
  const took = (Date.now() - started) / 1000;
  const result = JSON.parse(await other.page.$eval('#run-output', (e) => e.textContent));
  console.log(`headless replay of level1-clear: ${took.toFixed(2)} s with loading, ${result.printed.slice(-1)[0]}`);
  await other.context.close();
} finally {
  await close();
  server.close();
}
