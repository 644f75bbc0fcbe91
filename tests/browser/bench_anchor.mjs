// SPDX-License-Identifier: GPL-2.0-or-later
// The page beside the emulator a player would otherwise reach for (a
// benchmark, not a test): js-dos running our small mode 13h program
// (jsdos.mjs), both in the same headless chromium, in turn, ROUNDS times
// (7), SECONDS_EACH (20) of each steady span. Per page load: the transfer
// (gzip -9 of every file it fetched, each once), the first picture after
// navigation (the page's first frame; the program's yellow square on
// js-dos's canvas), the CPU of all the browser's processes per second of
// wall time (the page idle in its title menu and in play, the mouse swaying
// and the gun firing; js-dos running the program), the main thread's busy
// time (DevTools' TaskDuration) in the same spans, and the page's renderer's
// own memory (RssAnon) at the end of play or of the run. Prints medians,
// spreads, the ratios page / js-dos and the goals beside them, and the same
// figures of the yardstick (floor/index.html): a bare canvas changed at the
// game's rate, the least any page showing the picture costs this browser.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { anchorMissing, buildAnchor, openAnchor } from './jsdos.mjs';
import { launch, openPage, serve, skipUnless } from './lib.mjs';

skipUnless(anchorMissing() === null, anchorMissing());
const rounds = Number(process.env.ROUNDS || 7);
const seconds = Number(process.env.SECONDS_EACH || 20);
// From the picture to the steady span: the machine settles after a load.
const settle = 3000;
const ticks = Number(spawnSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).stdout) || 100;
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Every process of the system: its parent, CPU ticks and chromium's type
// for it (renderer, gpu-process, utility, zygote; the browser has none).
function processes() {
  const all = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      // The fields after the command's name, which may hold spaces.
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = fs.readFileSync(`/proc/${name}/cmdline`, 'utf8');
      all.set(Number(name), { ppid: Number(f[1]), cpu: Number(f[11]) + Number(f[12]),
                              type: /--type=([\w-]+)/.exec(cmdline)?.[1] ?? 'browser' });
    } catch (e) {
      // Gone while we looked.
    }
  }
  return all;
}
// The browser's process tree: pid -> that process.
function browserTree(root) {
  const all = processes();
  const tree = new Map();
  const add = (pid) => {
    tree.set(pid, all.get(pid));
    for (const [child, p] of all) if (p.ppid === pid && !tree.has(child)) add(child);
  };
  if (all.has(root)) add(root);
  return tree;
}
function rssAnonKib(pid) {
  try {
    return Number(/^RssAnon:\s+(\d+)/m.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
  } catch (e) {
    return NaN;
  }
}

// One steady span of `ms` while `act(ms)` runs (a sleep by default): the
// CPU of the browser's whole tree in percent of one core, the page's main
// thread busy in ms per second, the CPU by process type, and the memory of
// the renderer that worked hardest meanwhile (the page's: the only one
// running), in KiB.
async function span(browser, page, ms, act = sleep) {
  const root = browser.process().pid;
  const m0 = (await page.metrics()).TaskDuration, c0 = browserTree(root), t0 = performance.now();
  await act(ms);
  const m1 = (await page.metrics()).TaskDuration, c1 = browserTree(root), t1 = performance.now();
  const wall = (t1 - t0) / 1000;
  const percent = (t) => (100 * t) / ticks / wall;
  let used = 0, busiest = null, most = -1;
  const byType = {};
  for (const [pid, p] of c1) {
    const d = p.cpu - (c0.get(pid)?.cpu ?? 0);
    used += d;
    byType[p.type] = (byType[p.type] ?? 0) + percent(d);
    if (p.type === 'renderer' && d > most) {
      most = d;
      busiest = pid;
    }
  }
  return { cpu: percent(used), main: ((m1 - m0) / wall) * 1000, rss: rssAnonKib(busiest), byType };
}

// Every body the server sent, by path, for the page being loaded; sized
// once each (the files do not change in a run) after the measuring.
const sent = new Map();
const gzipSize = new Map();
// The last load's files of each page, for the list at the end.
const fetched = {};
function transfer(who) {
  let total = 0;
  fetched[who] = [];
  for (const [rel, body] of sent) {
    if (!gzipSize.has(rel)) gzipSize.set(rel, zlib.gzipSync(body, { level: 9 }).length);
    total += gzipSize.get(rel);
    fetched[who].push(`${rel} ${gzipSize.get(rel)}`);
  }
  return total;
}

const dir = buildAnchor();
fs.mkdirSync(path.join(dir, 'floor'));
fs.copyFileSync(new URL('./floor/index.html', import.meta.url), path.join(dir, 'floor', 'index.html'));
const server = await serve(dir, {
  answer: (req, res, rel) => {
    const end = res.end.bind(res);
    res.end = (body) => {
      if (res.statusCode === 200 && body) sent.set(rel, body);
      return end(body);
    };
    return false;
  },
});
const { browser, close } = await launch();

// The page: its first picture, the intro passed with the click that
// starts it, the title menu idle, then Play and the first level (mode d:
// a lost ship costs no life, so play never ends by losing).
async function pageRound() {
  sent.clear();
  const { page, context } = await openPage(browser);
  await page.goto(`${server.url}/?mode=d`);
  await page.waitForFunction(() => window.karvoselPage.firstPicture !== null, { timeout: 60000, polling: 20 });
  const first = await page.evaluate(() => window.karvoselPage.firstPicture);
  await page.click('#start');
  await page.waitForFunction(() => window.karvoselPage.arrow !== null, { timeout: 60000, polling: 20 });
  await sleep(settle);
  const idle = await span(browser, page, seconds * 1000);
  // The hand from the picture's centre onto Play, as a player leads it.
  const box = await page.$eval('#screen', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });
  let hand = { x: box.x + box.w / 2, y: box.y + box.h / 2 };
  await page.mouse.move(hand.x, hand.y);
  hand = { x: hand.x - (10 * box.w) / 320, y: hand.y - (20 * box.h) / 200 };
  await page.mouse.move(hand.x, hand.y, { steps: 4 });
  await page.waitForFunction(() => window.karvoselPage.arrow?.y === 80, { timeout: 10000, polling: 20 }).catch(() => {});
  const click = async () => {
    await page.mouse.down();
    await sleep(100);
    await page.mouse.up();
  };
  await click();
  // The level's start waits for a click.
  await sleep(4000);
  await click();
  await sleep(1000);
  const inPlay = await page.evaluate(() => window.karvoselPage.arrow === null);
  // The mouse sways 6 pixels a tenth of a second, turning every 2 s, and
  // the gun fires every second.
  const play = await span(browser, page, seconds * 1000, async (ms) => {
    for (let i = 0; i < ms / 100; i++) {
      hand.x += Math.floor(i / 20) % 2 ? -6 : 6;
      await page.mouse.move(hand.x, hand.y);
      if (i % 10 === 0) await click();
      else await sleep(100);
    }
  });
  if (!inPlay) console.log('note: the page was not in play when its span began');
  await context.close();
  return { transfer: transfer('Karvosel'), first, idle: idle.cpu, play: play.cpu, main: play.main, rss: play.rss,
           byType: play.byType };
}

async function floorRound() {
  sent.clear();
  const { page, context } = await openPage(browser);
  await page.goto(`${server.url}/fixtures/floor/index.html`);
  await page.waitForFunction(() => window.floor.firstPicture !== null, { timeout: 60000, polling: 20 });
  const first = await page.evaluate(() => window.floor.firstPicture);
  await sleep(settle);
  const run = await span(browser, page, seconds * 1000);
  await context.close();
  return { transfer: transfer('yardstick'), first, run: run.cpu, main: run.main, rss: run.rss, byType: run.byType };
}

async function anchorRound() {
  sent.clear();
  const { page, context } = await openPage(browser);
  const first = await openAnchor(page, server);
  await sleep(settle);
  const run = await span(browser, page, seconds * 1000);
  await context.close();
  return { transfer: transfer('js-dos'), first, run: run.cpu, main: run.main, rss: run.rss, byType: run.byType };
}

const ours = [], theirs = [], floors = [];
try {
  for (let r = 1; r <= rounds; r++) {
    ours.push(await pageRound());
    theirs.push(await anchorRound());
    floors.push(await floorRound());
    const o = ours[r - 1], t = theirs[r - 1], f = floors[r - 1];
    const types = (b) => Object.entries(b).filter(([, v]) => v >= 0.05).map(([k, v]) => `${k} ${v.toFixed(1)}`).join(', ');
    console.log(`round ${r}: page ${o.transfer} B, first ${o.first.toFixed(1)} ms, CPU idle ${o.idle.toFixed(2)} % ` +
                `play ${o.play.toFixed(2)} % (${types(o.byType)}), main ${o.main.toFixed(1)} ms/s, RssAnon ${o.rss} KiB`);
    console.log(`         js-dos ${t.transfer} B, first ${t.first.toFixed(1)} ms, CPU ${t.run.toFixed(2)} % ` +
                `(${types(t.byType)}), main ${t.main.toFixed(1)} ms/s, RssAnon ${t.rss} KiB`);
    console.log(`         yardstick first ${f.first.toFixed(1)} ms, CPU ${f.run.toFixed(2)} % (${types(f.byType)}), ` +
                `main ${f.main.toFixed(1)} ms/s, RssAnon ${f.rss} KiB`);
  }
} finally {
  await close();
  server.close();
  fs.rmSync(dir, { recursive: true, force: true });
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b), n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
};
// A figure's median and spread, in its unit.
const stat = (v, scale, digits) => {
  const s = v.map((x) => x * scale);
  return `${median(s).toFixed(digits)} (${Math.min(...s).toFixed(digits)}-${Math.max(...s).toFixed(digits)})`;
};
const col = (rows, key) => rows.map((r) => r[key]);
const rows = [
  // [figure, unit, scale, digits, page key, js-dos and yardstick key, goal (the ratio at most)]
  ['transfer, gzip -9', 'KB', 1 / 1000, 1, 'transfer', 'transfer', 1 / 3],
  ['first picture after navigation', 'ms', 1, 1, 'first', 'first', 1 / 5],
  ['CPU, title menu idle', '%', 1, 2, 'idle', 'run', 1 / 20],
  ['CPU, in play', '%', 1, 2, 'play', 'run', 1 / 10],
  ['main thread busy, in play', 'ms/s', 1, 1, 'main', 'main', null],
  ['renderer memory (RssAnon)', 'MB', 1 / 1024, 1, 'rss', 'rss', 1 / 5],
];
console.log(`\nrounds: ${rounds}, ${seconds} s each; median (min-max); js-dos ${JSON.parse(fs.readFileSync(
  new URL('./node_modules/js-dos/package.json', import.meta.url))).version} on DOSBox, CPU of all browser processes`);
console.log(`${'figure'.padEnd(32)} ${'unit'.padEnd(5)} ${'Karvosel'.padStart(22)} ${'js-dos'.padStart(24)} ${'ratio'.padStart(7)}` +
            `  ${'goal'.padEnd(16)} ${'yardstick'.padStart(22)} ${'ratio'.padStart(7)}`);
for (const [what, unit, scale, digits, mine, other, goal] of rows) {
  const ratio = median(col(ours, mine)) / median(col(theirs, other));
  const least = median(col(floors, other)) / median(col(theirs, other));
  const verdict = goal === null ? '-' : `<= 1/${Math.round(1 / goal)} ${ratio <= goal ? 'met' : 'NOT met'}`;
  console.log(`${what.padEnd(32)} ${unit.padEnd(5)} ${stat(col(ours, mine), scale, digits).padStart(22)} ` +
              `${stat(col(theirs, other), scale, digits).padStart(24)} ${ratio.toFixed(3).padStart(7)}  ${verdict.padEnd(16)} ` +
              `${stat(col(floors, other), scale, digits).padStart(22)} ${least.toFixed(3).padStart(7)}`);
}
console.log('yardstick: a bare canvas changed at the game\'s rate (floor/index.html), the least a page showing the ' +
            'picture costs this browser; its ratio to js-dos is the lowest any page could reach here');
// The machine's load drifts over a run: within a round the two ran one
// after the other, so each round's own ratio is the steadier one.
const within = (key) => median(ours.map((o, i) => o[key] / theirs[i].run)).toFixed(3);
console.log(`each round's own CPU ratio, median: title menu idle ${within('idle')}, in play ${within('play')}`);
for (const [who, files] of Object.entries(fetched)) console.log(`${who} fetched (bytes, gzip -9): ${files.join(', ')}`);
