// SPDX-License-Identifier: GPL-2.0-or-later
// The page on a touch screen: the picture and the controls fitted to the
// screen, and the fingers handed to the program as the mouse and the keys
// of the PC (web/page.js runs the program; src/host/web/page_input.cpp
// takes what is handed in).
//
//   a finger dragged on the picture, or on the controls outside their
//   buttons, steers as a touchpad does (motion counts, at the touch speed);
//   while the game shows its arrow (the menus), a finger on the picture puts
//   the arrow where it is, and a tap clicks there;
//   a tap elsewhere clicks where the arrow is, on the screens that wait for
//   a click (the program drops it in play);
//   Fire and Shield hold the left and the right button while touched;
//   Esc and Pause are the keys; while the game waits for keys (the
//   high-score entry, the win's last key) an on-screen keyboard types.
//
// The controls show on a touch screen only (a coarse pointer, or the first
// touch seen); a mouse and the keyboard go on working beside them.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  // A script or a replay run headless: there is no player.
  if (params.has('script') || params.has('headless')) return;

  const SPEED_KEY = 'karvosel.touchSpeed';
  // A finger that moves less than this (CSS pixels) between down and up
  // is a tap.
  const TAP_SLOP = 12;
  const root = document.documentElement;
  const $ = (id) => document.getElementById(id);
  const touch = { active: false };
  window.karvoselTouch = touch;
  const program = () => window.karvoselPage && window.karvoselPage.module;
  // An export of the program, once its WebAssembly has loaded.
  function call(name, ...args) {
    const m = program();
    if (!m || typeof m[name] !== 'function') return undefined;
    try {
      return m[name](...args);
    } catch (e) {
      // Still loading, or the run has ended.
      return undefined;
    }
  }

  function speed() {
    const s = Number(window.karvoselSettings.get(SPEED_KEY, '1'));
    return s > 0 ? s : 1;
  }

  function button(id, text, extra) {
    const b = document.createElement('button');
    b.type = 'button';
    b.id = id;
    b.textContent = text;
    b.className = 'touch-button ' + (extra || '');
    return b;
  }
  // The keys of the on-screen keyboard, in two halves, one for each side.
  const KEYS_LEFT = 'ABCDEFGHIJKLMNOPQRST'.split('');
  const KEYS_RIGHT = 'UVWXYZ0123456789'.split('').concat([' ', 'Backspace', 'Enter']);
  const KEY_TEXT = { ' ': '\u2423', Backspace: '\u232b', Enter: 'Enter' };
  const KEY_NAME = { ' ': 'Space', Backspace: 'Backspace' };
  const KEY_WIDE = { Enter: true };
  function keyboardHalf(id, keys) {
    const half = document.createElement('div');
    half.id = id;
    half.className = 'touch-keys';
    for (const k of keys) {
      const b = button('', KEY_TEXT[k] || k, 'touch-key');
      b.removeAttribute('id');
      b.dataset.key = k;
      if (KEY_WIDE[k]) b.classList.add('touch-key-wide');
      if (KEY_NAME[k]) b.setAttribute('aria-label', KEY_NAME[k]);
      if (k === 'Enter') b.classList.add('touch-key-word');
      half.append(b);
    }
    return half;
  }

  function build() {
    const left = document.createElement('div');
    left.id = 'touch-left';
    left.className = 'touch-side';
    const bar = document.createElement('div');
    bar.className = 'touch-bar';
    const esc = button('touch-esc', 'Esc');
    esc.dataset.key = 'Escape';
    const pause = button('touch-pause', 'Pause');
    pause.dataset.key = 'Pause';
    const more = button('touch-more', '\u22ef');
    more.setAttribute('aria-label', 'Page settings');
    bar.append(esc, pause, more);
    const pad = document.createElement('div');
    pad.className = 'touch-pad';
    pad.textContent = 'drag to steer';
    left.append(bar, pad, keyboardHalf('touch-keys-left', KEYS_LEFT));

    const right = document.createElement('div');
    right.id = 'touch-right';
    right.className = 'touch-side';
    const fire = button('touch-fire', 'Fire', 'touch-hold');
    fire.dataset.button = '0';
    const shield = button('touch-shield', 'Shield', 'touch-hold');
    shield.dataset.button = '1';
    right.append(fire, shield, keyboardHalf('touch-keys-right', KEYS_RIGHT));

    const box = document.createElement('div');
    box.id = 'touch';
    box.append(left, right);
    $('stage').after(box);

    // The touch speed, among the page's own settings.
    const { label, range } = window.karvoselSettings.slider('Touch speed', 'touch-speed', 0.25, 4, 0.25);
    label.id = 'touch-speed-label';
    range.value = String(speed());
    range.addEventListener('input', () => {
      window.karvoselSettings.set(SPEED_KEY, range.value);
      call('_karvosel_touch_speed', Number(range.value));
    });
    const done = document.createElement('button');
    done.type = 'button';
    done.id = 'touch-done';
    done.textContent = 'Back to the game';
    done.addEventListener('click', () => root.classList.remove('touch-more'));
    $('controls').append(label, done);
  }

  // Port: no zoom and no scrolling while the page is a game on a touch
  // screen; the safe areas of a notched screen are kept clear.
  function activate() {
    if (touch.active) return;
    touch.active = true;
    root.classList.add('touch');
    const meta = document.querySelector('meta[name="viewport"]');
    if (meta && !/user-scalable/.test(meta.content)) meta.content += ', maximum-scale=1, user-scalable=no';
    build();
    window.dispatchEvent(new Event('resize'));
    requestAnimationFrame(watch);
  }

  // The keyboard shows while the game waits for keys alone.
  function watch() {
    const waiting = call('_karvosel_waiting_for_keys') === 1;
    root.classList.toggle('touch-typing', waiting);
    requestAnimationFrame(watch);
  }

  // Port: a key of the on-screen keyboard, or Esc or Pause, is typed as the
  // keyboard's would be: the page's own keys (Pause) and the game's
  // (Esc ends it) take it as they take a real one.
  function typeKey(key) {
    for (const type of ['keydown', 'keyup']) {
      window.dispatchEvent(new KeyboardEvent(type, { key: key, bubbles: true, cancelable: true }));
    }
  }

  // The picture's game pixel under a finger, held within the picture.
  function gamePixel(t) {
    const r = $('screen').getBoundingClientRect();
    const x = Math.floor(((t.clientX - r.left) / r.width) * 320);
    const y = Math.floor(((t.clientY - r.top) / r.height) * 200);
    return { x: Math.min(319, Math.max(0, x)), y: Math.min(199, Math.max(0, y)) };
  }
  const arrowShown = () => !!(window.karvoselPage && window.karvoselPage.arrow);
  function point(t) {
    const p = gamePixel(t);
    call('_karvosel_touch_point', p.x, p.y);
  }

  // Every finger on the page by its identifier: what it touched first
  // decides what it does until it is lifted.
  const fingers = new Map();
  // Controls of the page itself keep the browser's own handling.
  const pageOwn = (el) => el.closest('#controls, dialog, #start, #again, a, input, select, label');

  function down(t) {
    const el = t.target instanceof Element ? t.target : null;
    if (!el) return;
    const control = el.closest('.touch-button');
    const finger = { x: t.clientX, y: t.clientY, startX: t.clientX, startY: t.clientY, moved: 0, role: 'steer' };
    if (control && control.dataset.button !== undefined) {
      finger.role = 'hold';
      finger.control = control;
      control.classList.add('held');
      call('_karvosel_touch_button', Number(control.dataset.button), 1);
    } else if (control) {
      finger.role = 'press';
      finger.control = control;
      control.classList.add('held');
      if (control.dataset.key) typeKey(control.dataset.key);
    } else {
      finger.onPicture = !!el.closest('#stage');
      call('_karvosel_touch_speed', speed());
      if (finger.onPicture && arrowShown()) point(t);
    }
    fingers.set(t.identifier, finger);
  }
  function move(t) {
    const finger = fingers.get(t.identifier);
    if (!finger || finger.role !== 'steer') return;
    const dx = t.clientX - finger.x, dy = t.clientY - finger.y;
    finger.x = t.clientX;
    finger.y = t.clientY;
    finger.moved = Math.max(finger.moved, Math.hypot(t.clientX - finger.startX, t.clientY - finger.startY));
    if (finger.onPicture && arrowShown()) point(t);
    else call('_karvosel_touch_drag', dx, dy);
  }
  function up(t, cancelled) {
    const finger = fingers.get(t.identifier);
    if (!finger) return;
    fingers.delete(t.identifier);
    if (finger.control) finger.control.classList.remove('held');
    if (finger.role === 'hold') {
      call('_karvosel_touch_button', Number(finger.control.dataset.button), 0);
    } else if (finger.role === 'press') {
      if (!cancelled && finger.control.id === 'touch-more') root.classList.toggle('touch-more');
    } else if (!cancelled && finger.moved < TAP_SLOP) {
      if (finger.onPicture && arrowShown()) point(t);
      call('_karvosel_touch_tap');
    }
  }

  function listen(type, each) {
    document.addEventListener(type, (e) => {
      if (!touch.active) activate();
      const own = e.target instanceof Element && pageOwn(e.target);
      for (const t of e.changedTouches) {
        if (type === 'touchstart' && own) continue;
        each(t, type === 'touchcancel');
      }
      // The page neither scrolls nor zooms, and no mouse events follow.
      if (!own && e.cancelable) e.preventDefault();
    }, { passive: false });
  }
  listen('touchstart', down);
  listen('touchmove', move);
  listen('touchend', up);
  listen('touchcancel', up);

  const coarse = window.matchMedia('(pointer: coarse)');
  if (coarse.matches) activate();
  coarse.addEventListener('change', () => {
    if (coarse.matches) activate();
  });
})();
