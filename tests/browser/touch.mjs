// SPDX-License-Identifier: GPL-2.0-or-later
// The page on touch screens, driven with touch points through the DevTools
// protocol as a phone's and a tablet's fingers: the page fits the screen in
// both orientations; a tap on the menu's Play plays; a dragged finger moves
// the ship by the motion it counts; Fire and Shield work beside a steering
// finger; the page neither scrolls nor zooms; a game played to the
// high-score entry takes initials typed on the on-screen keys, which the
// next visit's table holds; and what the page recorded of a touch game
// replays natively in sync. Pictures of the page as played are left in the
// test's scratch folder (touch-*.png).
import fs from 'node:fs';
import path from 'node:path';
import { check, finish, launch, openPage, runNative, scratchDir, serve } from './lib.mjs';

// A kept table of ten entries of -500 points: any game enters it.
const kept = Buffer.alloc(80);
for (let i = 0; i < 10; i++) {
  kept.write(`TT${i}`, 8 * i, 'latin1');
  kept.writeInt32LE(-1, 8 * i + 3);
  kept.write('1', 8 * i + 7, 'latin1');
}
// The play field's travel: a drag across the picture's width crosses it.
const TRAVEL = 280;
const devices = [
  { name: 'phone portrait', width: 390, height: 844, scale: 3, full: true },
  { name: 'phone landscape', width: 844, height: 390, scale: 3 },
  // A player who set the touch speed to a half on an earlier visit.
  { name: 'tablet portrait', width: 820, height: 1180, scale: 2, speed: 0.5 },
  { name: 'tablet landscape', width: 1180, height: 820, scale: 2 },
];

const server = await serve(null);
const { browser, close } = await launch();
const dir = scratchDir('touch');
const shots = process.env.TEST_TMPDIR || dir;
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const bound = { timeout: 120000, polling: 50 };

// A touch screen of this size for the page, and its fingers: each finger
// by its id, every change sent with every finger still down.
async function touchScreen(page, d) {
  const cdp = await page.createCDPSession();
  const metrics = async (w, h) => {
    await cdp.send('Emulation.setDeviceMetricsOverride', {
      width: w, height: h, deviceScaleFactor: d.scale, mobile: true,
      screenOrientation: w > h ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
    });
  };
  await metrics(d.width, d.height);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const down = new Map();
  const send = async (type) => {
    const touchPoints = [...down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : touchPoints });
  };
  const fingers = {
    cdp,
    rotate: (w, h) => metrics(w, h),
    async down(id, x, y) {
      down.set(id, { x, y });
      await send('touchStart');
    },
    async move(id, x, y) {
      down.set(id, { x, y });
      await send('touchMove');
    },
    async up(id) {
      down.delete(id);
      await send(down.size ? 'touchMove' : 'touchEnd');
    },
    // A finger from (x, y) by (dx, dy) in `steps` moves, lifted at the end.
    async drag(id, x, y, dx, dy, steps = 8) {
      await this.down(id, x, y);
      for (let i = 1; i <= steps; i++) {
        await this.move(id, x + (dx * i) / steps, y + (dy * i) / steps);
        await sleep(15);
      }
      await this.up(id);
    },
    async tap(x, y) {
      await this.down(9, x, y);
      await sleep(30);
      await this.up(9);
    },
  };
  return fingers;
}

const rect = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  const shown = getComputedStyle(e).display !== 'none' && r.width > 0;
  return { x: r.x, y: r.y, w: r.width, h: r.height, cx: r.x + r.width / 2, cy: r.y + r.height / 2, shown };
});
// The game's variables, as the page's program reports them.
const gameState = (page) => page.evaluate(() => {
  window.karvoselPage.module._karvosel_report_game_state();
  return window.karvoselPage.gameState;
});
async function until(page, what, test) {
  const deadline = Date.now() + bound.timeout;
  while (Date.now() < deadline) {
    const s = await gameState(page).catch(() => null);
    if (s && test(s)) return s;
    await sleep(50);
  }
  console.log(`  (gave up waiting for ${what})`);
  return null;
}
async function shoot(fingers, name) {
  const { data } = await fingers.cdp.send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(shots, `touch-${name}.png`), Buffer.from(data, 'base64'));
}
// The page where it stands: not scrolled, not zoomed, nothing beyond the
// screen.
const still = (page) => page.evaluate(() => ({
  scrollY: window.scrollY, scrollX: window.scrollX, zoom: window.visualViewport.scale,
  overflow: document.documentElement.scrollHeight > window.innerHeight + 1 ||
            document.documentElement.scrollWidth > window.innerWidth + 1,
}));

try {
  // A mouse's page has no touch controls and keeps its layout.
  {
    const { page, context } = await openPage(browser);
    await page.goto(`${server.url}/`);
    await page.waitForFunction(() => window.karvoselPage.frame >= 0, bound);
    const desk = await page.evaluate(() => ({ touch: document.documentElement.classList.contains('touch'),
                                              controls: document.getElementById('touch') !== null,
                                              howto: getComputedStyle(document.getElementById('howto')).display }));
    check(!desk.touch && !desk.controls && desk.howto !== 'none', `a mouse's page has no touch controls (${JSON.stringify(desk)})`);
    await context.close();
  }
  for (const d of devices) {
    console.log(`${d.name} ${d.width}x${d.height}:`);
    const { page, context } = await openPage(browser);
    const fingers = await touchScreen(page, d);
    await page.goto(`${server.url}/?record`);
    await page.evaluate((t, speed) => {
      localStorage.setItem('karvosel.highScores', t);
      if (speed) localStorage.setItem('karvosel.touchSpeed', String(speed));
    }, kept.toString('base64'), d.speed);
    await page.goto(`${server.url}/?record`);
    await page.waitForFunction(() => window.karvoselPage.frame >= 0, bound);

    // The layout: the picture across the width (portrait) or the height
    // (landscape), 4:3, the controls beside or below it, all on screen.
    const landscape = d.width > d.height;
    const screen = await rect(page, '#screen');
    const fire = await rect(page, '#touch-fire');
    const shield = await rect(page, '#touch-shield');
    const esc = await rect(page, '#touch-esc');
    const pause = await rect(page, '#touch-pause');
    const onScreen = [fire, shield, esc, pause].every((r) => r.shown && r.x >= 0 && r.y >= 0 &&
                                                        r.x + r.w <= d.width + 0.5 && r.y + r.h <= d.height + 0.5);
    const beside = landscape ? [fire, shield, esc, pause].every((r) => r.x + r.w <= screen.x + 0.5 || r.x >= screen.x + screen.w - 0.5)
                             : [fire, shield, esc, pause].every((r) => r.y >= screen.y + screen.h - 0.5);
    const spans = landscape ? Math.abs(screen.h - d.height) < 1 || d.width / d.height < 1.6
                            : Math.abs(screen.w - d.width) < 1;
    check(Math.abs(screen.w / screen.h - 4 / 3) < 0.01 && spans && onScreen && beside,
          `the picture ${screen.w}x${screen.h} spans the ${landscape ? 'height' : 'width'}, the controls ` +
          `${landscape ? 'beside' : 'below'} it on screen`);
    check(!(await rect(page, '#howto')).shown && !(await rect(page, '#touch-keys-left')).shown,
          'no text to scroll to, no keyboard yet');
    check(!(await still(page)).overflow, 'nothing reaches beyond the screen');

    // A tap on the page's button starts it and passes the intro; a tap on
    // Play puts the arrow there and clicks.
    const start = await rect(page, '#start');
    await fingers.tap(start.cx, start.cy);
    await page.waitForFunction(() => window.karvoselPage.arrow !== null, bound);
    const at = (gx, gy) => ({ x: screen.x + ((gx + 0.5) * screen.w) / 320, y: screen.y + ((gy + 0.5) * screen.h) / 200 });
    const play = at(150, 82);
    await fingers.tap(play.x, play.y);
    // The level box waits for its click: the next tap. Had the first tap
    // opened the high scores, it would lead back to the menu instead.
    await page.waitForFunction(() => window.karvoselPage.arrow === null, bound);
    const clockRuns = async () => {
      const before = (await gameState(page)).timeLeft;
      await sleep(300);
      const now = await gameState(page);
      return now.timeLeft !== before ? now : null;
    };
    let playing = null, arrowAgain = false;
    for (let tries = 0; tries < 50 && !playing; tries++) {
      await fingers.tap(play.x, play.y);
      playing = await clockRuns();
      arrowAgain ||= (await page.evaluate(() => window.karvoselPage.arrow)) !== null;
    }
    // In play, or in play again after the level box that a lost ship
    // brings (a tap passes it; in play a tap is nothing).
    const inPlay = async () => {
      for (let tries = 0; tries < 50; tries++) {
        const now = await clockRuns();
        if (now) return now;
        await fingers.tap(play.x, play.y);
      }
      return null;
    };
    check(playing !== null && !arrowAgain,
          'a tap on Play plays: the level box passed at the next tap, the clock of the level runs');
    // A step of play, begun in play. A rock that takes the ship meanwhile (a
    // slow machine gives it the time) leaves it in the level box, and the
    // step is played again, up to three times. `step(start, lost)` says
    // what it saw, and whether a life was lost (`lost` tells of a state).
    const fromPlay = async (step) => {
      for (let tries = 0; tries < 3; tries++) {
        const start = await inPlay();
        if (!start) return {};
        const seen = await step(start, (s) => s !== null && s.lives !== start.lives);
        if (!seen.lost) return seen;
        console.log(`  (a rock took the ship meanwhile, of ${start.lives} lives: once more)`);
      }
      return {};
    };

    // A finger dragged on the picture: the motion a drag of that length
    // counts, 280 for the picture's width.
    const speed = d.speed || 1;
    check(Number(await page.$eval('#touch-speed', (r) => r.value)) === speed, `the touch speed is ${speed}, as kept`);
    const left = -70 * speed;
    const { ship, moved } = await fromPlay(async (start, lost) => {
      await fingers.drag(1, screen.cx, screen.cy, (-70 * screen.w) / TRAVEL, 0);
      const at = await until(page, 'the ship to move', (s) => s.shipX <= start.shipX + left + 1 || lost(s));
      return { ship: start.shipX, moved: at, lost: lost(at) };
    });
    check(moved && Math.abs(moved.shipX - (ship + left)) <= 1,
          `a drag of ${((70 / TRAVEL) * screen.w).toFixed(1)} px on the picture moves the ship ${left} ` +
          `(from ${ship} to ${moved && moved.shipX})`);
    await shoot(fingers, `${d.name.replace(' ', '-')}-play`);

    // Shield held by one finger while another steers on the pad (or below
    // the buttons' area), then Fire.
    const pad = await rect(page, '.touch-pad');
    const { from, energy, shielded, steered } = await fromPlay(async (start, lost) => {
      await fingers.down(2, shield.cx, shield.cy);
      await fingers.drag(1, pad.cx, pad.cy, (100 * screen.w) / TRAVEL / speed, 0);
      const up = await until(page, 'the shield',
                             (s) => s.shieldActive === 1 || s.shieldEnergy < start.shieldEnergy || lost(s));
      const at = await until(page, 'the ship to move right', (s) => s.shipX >= start.shipX + 99 || lost(s));
      await fingers.up(2);
      return { from: start.shipX, energy: start.shieldEnergy, shielded: up, steered: at, lost: lost(up) || lost(at) };
    });
    check(shielded && steered && Math.abs(steered.shipX - (from + 100)) <= 1,
          `the shield held while a finger on the pad steers (${from} to ${steered && steered.shipX}, ` +
          `energy ${energy} to ${shielded && shielded.shieldEnergy})`);
    const { score } = await inPlay();
    await fingers.down(3, fire.cx, fire.cy);
    await fingers.drag(1, screen.cx, screen.cy, (-20 * screen.w) / TRAVEL, 0);
    const fired = await until(page, 'a shot', (s) => s.shotActive === 1 || s.fireCooldown > 0 || s.score !== score);
    await fingers.up(3);
    check(fired !== null, 'Fire held beside a steering finger shoots');

    // A mouse beside the fingers steers as on the mouse's page: one
    // mickey a game pixel that the hand moves over the picture.
    if (d.name === 'tablet landscape') {
      const before = (await inPlay()).shipX;
      await page.mouse.move(screen.cx, screen.cy);
      await page.mouse.move(screen.cx + (30 * screen.w) / 320, screen.cy, { steps: 5 });
      const mixed = await until(page, 'the mouse to move the ship', (g) => g.shipX >= before + 29);
      check(mixed && Math.abs(mixed.shipX - (before + 30)) <= 1,
            `a mouse moves the ship beside the touch controls (${before} to ${mixed && mixed.shipX})`);
    }

    // Pinching and flicking leave the page as it was.
    await fingers.cdp.send('Input.synthesizePinchGesture', { x: pad.cx, y: pad.cy, scaleFactor: 2.5,
                                                             gestureSourceType: 'touch' });
    // Up, and down from the top as a pull to refresh would.
    for (const yDistance of [-300, 300]) {
      await fingers.cdp.send('Input.synthesizeScrollGesture', { x: screen.cx, y: screen.y + 10, yDistance,
                                                                gestureSourceType: 'touch' });
    }
    await sleep(200);
    const s = await still(page);
    check(s.zoom === 1 && s.scrollY === 0 && s.scrollX === 0, `no zoom and no scroll in play (${JSON.stringify(s)})`);

    // Pause stands the game still and goes on.
    await fingers.tap(pause.cx, pause.cy);
    const pausedAt = await page.evaluate(() => window.karvoselPage.frame);
    await sleep(800);
    const standing = (await page.evaluate(() => window.karvoselPage.frame)) - pausedAt;
    await fingers.tap(pause.cx, pause.cy);
    const goesOn = await page.waitForFunction((f) => window.karvoselPage.frame > f + 10, bound, pausedAt)
      .then(() => true, () => false);
    check(standing <= 2 && goesOn, `Pause pauses (${standing} frames) and goes on`);

    // The page's settings open over the game from the bar, and close.
    const more = await rect(page, '#touch-more');
    await fingers.tap(more.cx, more.cy);
    const opened = (await rect(page, '#controls')).shown && (await rect(page, '#touch-speed')).shown;
    const back = await rect(page, '#touch-done');
    await fingers.tap(back.cx, back.cy);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).display === 'none', bound)
      .catch(() => {});
    check(opened && !(await rect(page, '#controls')).shown, 'the bar\'s last button opens the page\'s settings, and they close');

    if (d.full) {
      // On to the high-score entry: the ship waits where it is, and a tap
      // now and then passes each level box after a lost ship (in play a
      // tap clicks nothing).
      const typing = () => page.evaluate(() => document.documentElement.classList.contains('touch-typing'));
      for (let tries = 0; tries < 2000 && !(await typing()); tries++) {
        await fingers.tap(screen.cx, screen.cy);
        await sleep(200);
      }
      const keyA = await rect(page, '#touch-keys-left [data-key="T"]');
      check((await typing()) && keyA.shown && !(await rect(page, '#touch-fire')).shown,
            'the entry shows the on-screen keys in place of Fire and Shield');
      await sleep(500);
      await shoot(fingers, 'phone-portrait-entry');
      const key = async (k) => {
        const r = await rect(page, `[data-key="${k}"]`);
        await fingers.tap(r.cx, r.cy);
        await sleep(150);
      };
      await key('T');
      // Turned on its side halfway through.
      await fingers.rotate(d.height, d.width);
      await sleep(500);
      await shoot(fingers, 'phone-landscape-entry');
      const turned = await rect(page, '#touch-keys-right [data-key="Enter"]');
      check(turned.shown && turned.x > d.height / 2, 'turned, the keys stand in the margins');
      await key('C');
      await key('H');
      const stored = () => page.evaluate(() => localStorage.getItem('karvosel.highScores'));
      await page.waitForFunction((k) => localStorage.getItem('karvosel.highScores') !== k, bound, kept.toString('base64'))
        .catch(() => {});
      const table = Buffer.from((await stored()) || '', 'base64');
      check(table.toString('latin1', 0, 3) === 'TCH', `the entry holds the initials typed (${table.toString('latin1', 0, 3)})`);
      // Back in the menu: a tap on Quit ends the game.
      await page.waitForFunction(() => window.karvoselPage.arrow !== null, bound).catch(() => {});
      const turnedScreen = await rect(page, '#screen');
      await fingers.tap(turnedScreen.x + (150.5 * turnedScreen.w) / 320, turnedScreen.y + (122.5 * turnedScreen.h) / 200);
    } else {
      // Esc ends the game, as the key does: at the next frame of play; if
      // a rock has just taken the ship, after the level box's click.
      await fingers.tap(esc.cx, esc.cy);
    }
    const over = () => page.evaluate(() => document.getElementById('run-output').dataset.status !== undefined);
    for (let tries = 0; tries < 60 && !(await over()); tries++) {
      await sleep(1000);
      if (!d.full && !(await over())) await fingers.tap(screen.cx, screen.cy);
    }
    const ended = await over();
    const result = ended ? JSON.parse(await page.$eval('#run-output', (e) => e.textContent)) : { files: {} };
    check(result.status === 0 && typeof result.files['played.demo'] === 'string',
          `${d.full ? 'Quit' : 'Esc'} ends the game (status ${result.status}) and the page recorded it`);
    if (result.files['played.demo']) {
      const runDir = fs.mkdtempSync(path.join(dir, 'native-'));
      fs.writeFileSync(path.join(runDir, 'played.demo'), Buffer.from(result.files['played.demo'], 'base64'));
      const native = runNative(['--headless', '--data', 'KARVOSEL.DAT', '--playback', 'played.demo'], runDir, kept);
      check(native.status === 0, `the touch game replays natively in sync (${native.status}: ${native.printed.join(' / ')})`);
    }

    if (d.full) {
      // The next visit plays with the table that holds them.
      await page.goto(`${server.url}/`);
      await page.waitForFunction(() => window.karvoselPage.module?.FS && window.karvoselPage.frame >= 0, bound);
      const table = await page.evaluate(() => {
        const data = window.karvoselPage.module.FS.readFile('/run/KARVOSEL.DAT');
        return String.fromCharCode(...data.subarray(data.length - 80, data.length - 77));
      });
      check(table === 'TCH', `the next visit's table holds them (${table})`);
    }
    await context.close();
  }
} finally {
  await close();
  server.close();
  fs.rmSync(dir, { recursive: true, force: true });
}
finish();
