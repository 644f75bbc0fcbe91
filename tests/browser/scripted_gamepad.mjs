// SPDX-License-Identifier: GPL-2.0-or-later
// The page played with nothing but a gamepad: a scripted one in the
// standard mapping, put in place of the browser's before the page loads.
// Start starts the page, the stick moves the menu's arrow onto Play and
// steers the ship, A and the right trigger fire (the shot's tones), B and
// the left trigger shield (the energy bar shrinks), Start pauses and goes
// on, the pad pulled out pauses, the ships are lost with A held, the
// letter picker over the picture types CAB into the page's table, and in a
// second game Back held ends the run. The games recorded replay in sync in
// the native program: the pad reached the game only through the PC's
// devices.
import fs from 'node:fs';
import path from 'node:path';
import { check, finish, launch, openPage, runNative, scoreTailBytes, scratchDir, serve } from './lib.mjs';

// The standard mapping's buttons.
const A = 0, B = 1, LT = 6, RT = 7, BACK = 8, START = 9, UP = 12, DOWN = 13;

// A kept table of ten entries below nothing, so that any game enters it.
const kept = Buffer.alloc(80);
for (let i = 0; i < 10; i++) {
  kept.write(`ZZ${i}`, 8 * i, 'latin1');
  kept.writeInt32LE(-1, 8 * i + 3);
  kept.write('1', 8 * i + 7, 'latin1');
}

const shots = scratchDir('gamepad');
const server = await serve(null);
const { browser, close } = await launch();
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
// Whether `test` comes true within about ten seconds of a slow page.
const until = async (test) => {
  for (let i = 0; i < 500; i++) {
    if (await test()) return true;
    await sleep(20);
  }
  return false;
};
try {
  const { page } = await openPage(browser);
  await page.evaluateOnNewDocument(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
    const pad = { id: 'Scripted gamepad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                  timestamp: 0, axes: [0, 0, 0, 0], buttons };
    let plugged = true, shown = false;
    // As a browser does, the page learns of the pad when it is first used,
    // and again when it is plugged in.
    const reveal = () => {
      if (shown) return;
      shown = true;
      window.dispatchEvent(new Event('gamepadconnected'));
    };
    window.scriptedPad = {
      set(button, on) {
        reveal();
        buttons[button] = { pressed: on, touched: on, value: on ? 1 : 0 };
        pad.timestamp += 1;
      },
      stick(x, y) {
        reveal();
        pad.axes[0] = x;
        pad.axes[1] = y;
        pad.timestamp += 1;
      },
      plug(on) {
        plugged = on;
        pad.connected = on;
        if (on) window.dispatchEvent(new Event('gamepadconnected'));
      },
    };
    Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true, value: () => [plugged ? pad : null] });
  });
  const set = (b, on) => page.evaluate((b, on) => window.scriptedPad.set(b, on), b, on);
  const stick = (x, y) => page.evaluate((x, y) => window.scriptedPad.stick(x, y), x, y);
  const tap = async (b) => {
    await set(b, true);
    await sleep(150);
    await set(b, false);
    await sleep(150);
  };
  const state = () => page.evaluate(() => window.karvoselPage.state());
  const arrow = () => page.evaluate(() => window.karvoselPage.arrow);
  const shotTones = () => page.evaluate(() => window.karvoselPage.sounded.filter((t) => t.divisor === 1200).length);
  // Lit pixels of the shield's energy bar (row 17, from x 242).
  const energy = () => page.evaluate(() => {
    const px = window.karvoselPage.picture.source.getContext('2d').getImageData(242, 17, 72, 1).data;
    let n = 0;
    for (let i = 0; i < px.length; i += 4) n += px[i] + px[i + 1] + px[i + 2] > 0 ? 1 : 0;
    return n;
  });
  // Where the ship is: the middle of the light of its hull (E3E7F7, a
  // colour no rock, shot or figure of play has) in the picture's lowest
  // rows; -1 with no ship there.
  const shipX = () => page.evaluate(() => {
    const px = window.karvoselPage.picture.source.getContext('2d').getImageData(0, 160, 320, 40).data;
    let sum = 0, n = 0;
    for (let i = 0; i < px.length; i += 4) {
      if (px[i] === 0xe3 && px[i + 1] === 0xe7 && px[i + 2] === 0xf7) {
        sum += (i / 4) % 320;
        n++;
      }
    }
    return n ? sum / n : -1;
  });
  // Steers the arrow onto Play's label with the stick, pushed less the
  // nearer it is, so that a slow page between two looks cannot carry it
  // past.
  const push = (d, near) => (Math.abs(d) > near ? Math.sign(d) * (0.25 + Math.min(0.25, Math.abs(d) / 80)) : 0);
  const arrowOntoPlay = async () => {
    for (let i = 0; i < 400; i++) {
      const a = await arrow();
      if (a && Math.abs(a.x - 160) <= 3 && a.y >= 78 && a.y <= 86) break;
      await stick(a ? push(160 - a.x, 3) : 0, a ? push(82 - a.y, 0) : 0);
      await sleep(30);
    }
    await stick(0, 0);
    const a = await arrow();
    return a && a.y >= 76 && a.y <= 89;
  };
  // Taps A until the shot's tones say the game is in play and firing.
  const intoPlay = async () => {
    const before = await shotTones();
    for (let i = 0; i < 40 && (await shotTones()) === before; i++) await tap(A);
    return (await shotTones()) > before;
  };

  await page.goto(`${server.url}/`);
  check(kept.length === (await scoreTailBytes(page)), 'the kept table is as long as the page keeps');
  await page.evaluate((t) => localStorage.setItem('karvosel.highScores', t), kept.toString('base64'));
  await page.goto(`${server.url}/?record`);
  await page.waitForFunction(() => window.karvoselPage.frame >= 0, { timeout: 120000 });
  check((await page.$('#pad-speed')) !== null, 'the page has a pad speed');

  await tap(START);
  await page.waitForFunction(() => window.karvoselPage.state() === 2, { timeout: 30000, polling: 50 });
  check(true, 'Start starts the page');
  await page.waitForFunction(() => window.karvoselPage.arrow !== null, { timeout: 120000, polling: 50 });
  const first = await arrow();
  check(await arrowOntoPlay(), `the stick moves the menu's arrow onto Play (from ${JSON.stringify(first)})`);
  await tap(A);
  await page.waitForFunction(() => window.karvoselPage.arrow === null, { timeout: 30000, polling: 50 });
  check(true, 'A clicks Play');
  check(await intoPlay(), 'A goes through the level start and fires');

  // Steering: full stick towards the farther side, and the ship's place in
  // the picture follows, watched as it goes (a rock may take it on the way).
  // A ship lost is tried again from the next level start.
  let x0 = -1, moved = 0, way = 1;
  for (let attempt = 0; attempt < 3 && moved <= 40; attempt++) {
    if ((await shipX()) < 0) await intoPlay();
    x0 = await shipX();
    way = x0 < 160 ? 1 : -1;
    await stick(way, 0);
    if (x0 >= 0) {
      await until(async () => {
        const x = await shipX();
        if (x >= 0) moved = Math.max(moved, (x - x0) * way);
        return x < 0 || moved > 40;
      });
    }
    await stick(0, 0);
  }
  check(moved > 40, `the stick steers the ship ${way > 0 ? 'right' : 'left'} (${moved.toFixed(0)} pixels from ${x0.toFixed(0)})`);

  // B and the left trigger shield. A ship lost meanwhile (the bar goes dark
  // with the picture, the hull with the blast) is tried again from the next
  // level start.
  for (const [what, button] of [['B', B], ['the left trigger', LT]]) {
    let e0 = 0, e1 = 0;
    for (let attempt = 0; attempt < 3 && !(e1 > 0 && e1 < e0); attempt++) {
      if ((await energy()) === 0 || (await shipX()) < 0) await intoPlay();
      await sleep(300);
      e0 = await energy();
      await set(button, true);
      await until(async () => (await energy()) < e0);
      await set(button, false);
      e1 = await energy();
    }
    check(e1 > 0 && e1 < e0, `${what} raises the shield (energy ${e0} to ${e1})`);
  }
  const t0 = await shotTones();
  await set(RT, true);
  await until(async () => (await shotTones()) > t0);
  await set(RT, false);
  check((await shotTones()) > t0, 'the right trigger fires');

  await tap(START);
  await page.waitForFunction(() => window.karvoselPage.state() === 0, { timeout: 10000, polling: 50 });
  check(await page.$eval('#start', (e) => !e.hidden && e.textContent.startsWith('Paused')), 'Start pauses the game');
  await tap(START);
  await page.waitForFunction(() => window.karvoselPage.state() === 2, { timeout: 10000, polling: 50 });
  check(true, 'Start goes on');
  await page.evaluate(() => window.scriptedPad.plug(false));
  await page.waitForFunction(() => window.karvoselPage.state() === 0, { timeout: 10000, polling: 50 });
  check(true, 'the pad pulled out pauses the game');
  await page.evaluate(() => window.scriptedPad.plug(true));
  await tap(START);
  await page.waitForFunction(() => window.karvoselPage.state() === 2, { timeout: 10000, polling: 50 });
  check(true, 'plugged in again, Start goes on');

  // A held: the ship fires from where it stands until the rocks take every
  // life, and the entry screen waits for the initials.
  await set(A, true);
  await page.waitForFunction(() => window.karvoselPage.module._karvosel_waiting_for_keys() === 1,
                             { timeout: 240000, polling: 100 });
  await set(A, false);
  await page.waitForFunction(() => !document.getElementById('pad-picker').hidden, { timeout: 10000, polling: 50 });
  const picker = await page.$eval('#pad-picker', (e) => e.textContent);
  check(picker.startsWith('\u2191 A \u2193'), `the letter picker shows over the picture: "${picker}"`);
  await page.screenshot({ path: path.join(shots, 'picker.png') });
  console.log(`  the picker's screenshot: ${path.join(shots, 'picker.png')}`);
  // C, D, Backspace, A, B: CAB.
  for (const b of [UP, UP, A, UP, A, B, DOWN, DOWN, DOWN, A, UP, A]) await tap(b);
  await page.waitForFunction((k) => {
    const t = localStorage.getItem('karvosel.highScores');
    return t && t !== k;
  }, { timeout: 20000, polling: 100 }, kept.toString('base64'));
  const table = Buffer.from(await page.evaluate(() => localStorage.getItem('karvosel.highScores')), 'base64');
  check(table.toString('latin1', 0, 3) === 'CAB', `the picker typed the initials: ${table.toString('latin1', 0, 3)}`);
  await page.waitForFunction(() => document.getElementById('pad-picker').hidden, { timeout: 10000, polling: 50 });
  check(true, 'the picker goes with the entry');

  // Back held for a second ends the game, as Esc does.
  await page.waitForFunction(() => window.karvoselPage.arrow !== null, { timeout: 60000, polling: 50 });
  check(await arrowOntoPlay(), 'the stick finds Play again');
  await tap(A);
  await set(BACK, true);
  for (let i = 0; i < 60 && (await page.$eval('#run-output', (e) => e.dataset.status)) === undefined; i++) {
    await tap(A);
    await sleep(300);
  }
  await set(BACK, false);
  const result = JSON.parse((await page.$eval('#run-output', (e) => e.textContent)) || 'null');
  check(result && result.status === 0 && result.printed.some((l) => l.includes('Thanks for playing')),
        `Back held ends the game: ${JSON.stringify(result && result.printed)}`);
  // The page played its data file with the kept table at its end.
  const replay = scratchDir('gamepad-replay');
  fs.writeFileSync(path.join(replay, 'played.demo'), Buffer.from((result && result.files['played.demo']) || '', 'base64'));
  const native = runNative(['--timedemo', 'played.demo', '--data', 'KARVOSEL.DAT'], replay, kept);
  check(native.status === 0 && native.printed.some((l) => l.endsWith(', in sync')),
        `the pad's games replay in sync: ${native.printed.slice(-1)}`);
} finally {
  await close();
  server.close();
}
finish();
