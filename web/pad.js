// SPDX-License-Identifier: GPL-2.0-or-later
// The page's side of the gamepad (the program reads the pads itself, through
// the browser's Gamepad API): the pad speed the player sets, kept in the
// browser's storage, and the letter picker shown over the picture while the
// game waits for keys.
'use strict';
(function () {
  const SPEED_KEY = 'karvosel.padSpeed';
  const stage = document.getElementById('stage');
  const controls = document.getElementById('controls');

  const picker = document.createElement('div');
  picker.id = 'pad-picker';
  picker.setAttribute('role', 'status');
  picker.hidden = true;
  stage.appendChild(picker);

  // Pad speed: a factor of the stick's and the d-pad's motion, 0.25 to 4 in
  // steps that double at every fourth.
  const { label, range: speed } = window.karvoselSettings.slider('Pad speed', 'pad-speed', -8, 8, 1);
  controls.appendChild(label);
  const stored = Number(window.karvoselSettings.get(SPEED_KEY, '1'));
  speed.value = String(Number.isFinite(stored) && stored > 0 ? Math.round(4 * Math.log2(stored)) : 0);
  const factor = () => 2 ** (Number(speed.value) / 4);
  speed.title = factor().toFixed(2);
  speed.addEventListener('input', () => {
    speed.title = factor().toFixed(2);
    window.karvoselSettings.set(SPEED_KEY, factor());
  });

  // Port: the pad types through a letter picker over the picture, never in
  // the game's display, so the game never knows. The program's label names
  // the ROM font's arrows by their codes.
  const shown = (text) => text.replace(/\x18/g, '\u2191').replace(/\x19/g, '\u2193');

  // The browser shows the page a pad only once it is used there, and says
  // so: until then the program need not look for pads at all.
  let seen = false;
  window.addEventListener('gamepadconnected', () => {
    seen = true;
  });

  window.karvoselPad = {
    speed: factor,
    seen: () => seen,
    picker(text) {
      picker.textContent = shown(text);
      picker.hidden = text === '';
      // An eighth down the picture, where the window draws it too.
      const canvas = document.getElementById('screen');
      picker.style.top = canvas.offsetTop + canvas.offsetHeight / 8 + 'px';
    },
  };
})();
