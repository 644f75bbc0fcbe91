// SPDX-License-Identifier: GPL-2.0-or-later
// A player's path through the page with real input events: the one click
// that starts the page and passes the intro, the hand onto Play and its click, play with
// the ship moved and firing, Esc. The page records the game as it goes;
// the native program replays that recording headless and takes its
// screenshots at the frames of the canvas pictures taken on the way, which
// must be the same pixels (the menu's arrow aside, which the page draws
// over the picture as the window does).
import fs from 'node:fs';
import path from 'node:path';
import { check, differingPixels, finish, launch, openPage, pngPixels, runNative, scratchDir, serve } from './lib.mjs';

const server = await serve(null);
const { browser, close } = await launch();
const dir = scratchDir('player');
try {
  const { page, context } = await openPage(browser);
  const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
  const frame = () => page.evaluate(() => window.karvoselPage.frame);
  const untilFrame = (f) => page.waitForFunction((n) => window.karvoselPage.frame >= n, { timeout: 60000, polling: 20 }, f);
  // The canvas as shown, with the frame it shows, in one step.
  const canvasNow = () => page.evaluate(() => {
    const c = window.karvoselPage.picture.source;
    const px = c.getContext('2d').getImageData(0, 0, 320, 200).data;
    let s = '';
    for (let i = 0; i < px.length; i += 0x8000) s += String.fromCharCode(...px.subarray(i, i + 0x8000));
    return { frame: window.karvoselPage.frame, arrow: window.karvoselPage.arrow, pixels: btoa(s) };
  });

  // A slow sound device: the audio clock runs again only a while after it
  // is asked to, and the game's tones go on being sounded in the meantime.
  await page.evaluateOnNewDocument(() => {
    const resume = AudioContext.prototype.resume;
    AudioContext.prototype.resume = function () {
      return new Promise((ok) => setTimeout(ok, 300)).then(() => resume.call(this));
    };
  });
  await page.goto(`${server.url}/?record`);
  await untilFrame(0);
  check(await page.$eval('#start', (b) => !b.hidden && b.textContent === 'Click to play'), 'the page asks for a click');
  await page.click('#start');
  check(await page.$eval('#start', (b) => b.hidden), 'the click starts the game');
  // Another tab in front hides the page and takes the pointer back: the
  // game stands still, and goes on at the click the page asks for when it
  // comes back.
  const other = await context.newPage();
  await other.bringToFront();
  const hiddenAt = await frame();
  await sleep(1500);
  const hiddenFrames = (await frame()) - hiddenAt;
  await page.bringToFront();
  await other.close();
  await page.waitForSelector('#start:not([hidden])', { timeout: 10000 }).catch(() => {});
  const asks = await page.$eval('#start', (b) => !b.hidden && b.textContent === 'Click to continue');
  await page.click('#start');
  const backAt = await frame();
  const goesOn = (n) => untilFrame(n + 20).then(() => true, () => false);
  check(hiddenFrames <= 2 && asks && (await goesOn(backAt)),
        `a hidden tab stands the game still (${hiddenFrames} frames in 1.5 s hidden), and the click the page ` +
        'asks for when it is shown goes on');
  const box = await page.$eval('#screen', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });
  const sx = box.w / 320, sy = box.h / 200;
  check(Math.abs(box.w / box.h - 4 / 3) < 0.01, `the picture is 4:3 (${box.w}x${box.h})`);
  let hand = { x: box.x + box.w / 2, y: box.y + box.h / 2 };
  await page.mouse.move(hand.x, hand.y);
  const moveBy = async (gx, gy) => {
    hand = { x: hand.x + gx * sx, y: hand.y + gy * sy };
    await page.mouse.move(hand.x, hand.y, { steps: 4 });
  };
  const click = async () => {
    await page.mouse.down();
    await sleep(120);
    await page.mouse.up();
  };

  // P pauses the game as in the window, and P goes on.
  await untilFrame(120);
  await page.keyboard.press('p');
  const pausedAt = await frame();
  await sleep(1000);
  const pausedFrames = (await frame()) - pausedAt;
  const pausedSays = await page.$eval('#start', (b) => !b.hidden && b.textContent.startsWith('Paused'));
  await page.keyboard.press('p');
  const goesOnAt = await frame();
  check(pausedFrames <= 2 && pausedSays && (await goesOn(goesOnAt)),
        `P pauses the game (${pausedFrames} frames in 1 s, the page says so) and P goes on`);

  // The intro waits for a click: the one that started the page. The menu
  // shows its arrow once it has faded in; the hand leads it from the
  // centre onto Play.
  const menuShown = await page.waitForFunction(() => window.karvoselPage.arrow !== null, { timeout: 60000, polling: 20 })
    .then(() => true, () => false);
  check(menuShown, 'the click that started the page passed the intro: the menu shows');
  // The title menu is silent: the page's audio rests, and the game's tones
  // below wake it (each still exactly as long as it lasted).
  const rests = await page.waitForFunction(() => window.karvoselPage.audioState() === 'suspended',
                                           { timeout: 30000, polling: 50 }).then(() => true, () => false);
  check(rests, `the silent menu lets the page's audio rest (${await page.evaluate(() => window.karvoselPage.audioState())})`);
  await moveBy(-10, -20);
  await page.waitForFunction(() => window.karvoselPage.arrow?.x === 150 && window.karvoselPage.arrow?.y === 80,
                             { timeout: 10000, polling: 20 }).catch(() => {});
  const menu = await canvasNow();
  check(menu.arrow && menu.arrow.x === 150 && menu.arrow.y === 80, `the arrow follows the hand to Play (${JSON.stringify(menu.arrow)})`);
  await click();
  // Through the level start into play, firing all along, the ship led left
  // and up.
  await untilFrame(menu.frame + 150);
  await page.mouse.down();
  const playAt = menu.frame + 600;
  await untilFrame(playAt - 150);
  for (let i = 0; i < 5; i++) {
    await moveBy(-6, -3);
    await sleep(60);
  }
  await untilFrame(playAt);
  const play = await canvasNow();
  check(play.arrow === null, 'no arrow in play');
  await page.mouse.up();
  // Esc under pointer lock gives the pointer back and pauses; the game goes
  // on at a click. With the pointer free (here: a browser that refuses the
  // lock), Esc is the game's.
  await page.keyboard.press('Escape');
  await page.waitForSelector('#start:not([hidden])', { timeout: 10000 }).catch(() => {});
  const givenBack = await page.evaluate(() => document.pointerLockElement === null);
  const pausedAgainAt = await frame();
  await sleep(1000);
  const escFrames = (await frame()) - pausedAgainAt;
  check(givenBack && escFrames <= 2 &&
        (await page.$eval('#start', (b) => !b.hidden && b.textContent === 'Click to continue')) &&
        (await page.$eval('#run-output', (e) => e.dataset.status === undefined)),
        `Esc under pointer lock gives the pointer back and pauses (${escFrames} frames in 1 s), never ends the game`);
  await page.evaluate(() => {
    document.getElementById('screen').requestPointerLock = () => {};
  });
  await page.click('#start');
  // The game listens again once it runs again.
  await untilFrame((await frame()) + 2);
  await page.keyboard.press('Escape');
  // Esc ends play at the next frame of the main loop; if a rock has just
  // taken the ship, the level start that follows waits for a click first.
  const ended = () => page.evaluate(() => document.getElementById('run-output').dataset.status !== undefined);
  for (let tries = 0; tries < 10 && !(await ended()); tries++) {
    await sleep(1000);
    if (!(await ended())) await click();
  }
  const result = JSON.parse(await page.$eval('#run-output', (e) => e.textContent));
  check(result.status === 0, `Esc ends the game with status 0 (${result.status})`);
  check(await page.$eval('#message', (m) => !m.hidden && m.textContent.startsWith('Thanks for playing! Karvosel, v1.01')),
        'the page shows the closing message');
  check(typeof result.files['played.demo'] === 'string', 'the page recorded the game');

  // The same moments, natively.
  fs.writeFileSync(path.join(dir, 'played.demo'), Buffer.from(result.files['played.demo'], 'base64'));
  fs.writeFileSync(path.join(dir, 'shots.txt'), `at ${menu.frame} screenshot menu.png\nat ${play.frame} screenshot play.png\n`);
  const native = runNative(['--headless', '--data', 'KARVOSEL.DAT', '--playback', 'played.demo', '--script', 'shots.txt',
                            '--tone-log', 'tones.log'], dir);
  check(native.status === 0, `the recording replays natively in sync (${native.status}: ${native.printed.join(' / ')})`);
  for (const [name, shot, except] of [['menu.png', menu, menu.arrow && { x: menu.arrow.x, y: menu.arrow.y, w: 8, h: 13 }],
                                      ['play.png', play, null]]) {
    if (!native.files[name]) {
      check(false, `native ${name}`);
      continue;
    }
    const n = differingPixels(Buffer.from(shot.pixels, 'base64'), await pngPixels(page, native.files[name]), except);
    check(n === 0, `${name} at frame ${shot.frame}: ${n} pixels differ from the native picture`);
  }
  // The speaker: every tone of the game, from the click that let the page
  // sound on, placed on the audio clock exactly as long as it lasted.
  const sounded = (await page.evaluate(() => window.karvoselPage.sounded)).filter((t) => t.end !== null);
  const tones = native.files['tones.log'].toString().trim().split('\n').map((l) => l.split(' ').map(Number))
    .filter(([start]) => sounded.length > 0 && start >= sounded[0].start);
  check(sounded.length > 0 && sounded.length === tones.length,
        `the page sounded ${sounded.length} tones, the native replay ${tones.length} from then on`);
  const wrong = sounded.filter((t, i) => !tones[i] || t.start !== tones[i][0] || t.divisor !== tones[i][1] ||
                                         t.end - t.start !== tones[i][2] ||
                                         Math.abs(t.audioEnd - t.audioStart - tones[i][2] / 1e6) > 1e-7);
  check(wrong.length === 0, `each at its pitch and exactly its length on the audio clock (${wrong.length} not)`);
  const arrowPixels = differingPixels(Buffer.from(menu.pixels, 'base64'), await pngPixels(page, native.files['menu.png']));
  check(arrowPixels > 0, `the arrow is drawn over the menu (${arrowPixels} pixels)`);
} finally {
  await close();
  server.close();
  fs.rmSync(dir, { recursive: true, force: true });
}
finish();
