// SPDX-License-Identifier: GPL-2.0-or-later
// The game's 320x200 picture on the page's canvas, one of three ways (the
// player's choice, kept in the browser):
//   even     the largest 4:3 rectangle the stage holds, every game pixel the
//            same size: the canvas holds each game pixel repeated a whole
//            number of times, to at least that size, and the browser shows
//            it smoothly stepped down to it, so only the edges where two
//            game pixels meet are blended;
//   integer  the largest whole multiple of 320x240 in the stage's device
//            pixels, each the nearest game pixel's, black round it;
//   fit      the whole stage, proportion or not, scaled as even scales.
// The game's pixels go into a canvas of their own as the program hands
// them over, and only those that changed; the stage's canvas is drawn again
// at the browser's next frame, and only where they changed. The smooth step
// is the browser's own as it shows the canvas, not a drawing of ours.
'use strict';
window.karvoselPicture = function (canvas, stage, choice) {
  const W = 320, H = 200;
  const KEY = 'karvosel.scaling';
  const MODES = ['even', 'integer', 'fit'];
  const canvasOf = (w, h) => {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  };
  const source = canvasOf(W, H);
  const sourceContext = source.getContext('2d', { alpha: false });
  let context = canvas.getContext('2d', { alpha: false });
  let image = null;
  // Rectangles of 320x200 [x, y, w, h, ...] not yet drawn on the canvas;
  // null: the whole picture.
  let pending = null;
  let asked = false;
  // More than this many are drawn as one box round them (the program sends
  // no more than this at a time).
  const MOST = 256;

  function stored() {
    const m = window.karvoselSettings.get(KEY, 'even');
    return MODES.includes(m) ? m : 'even';
  }
  let mode = stored();

  // The picture's size in device pixels in a stage of w x h.
  function place(w, h) {
    if (w < 1 || h < 1) return { w: 1, h: 1 };
    if (mode === 'fit') return { w, h };
    if (mode === 'integer') {
      const n = Math.floor(Math.min(w / 320, h / 240));
      if (n >= 1) return { w: 320 * n, h: 240 * n };
    }
    // The side that limits, and the other in proportion.
    return w * 3 <= h * 4 ? { w, h: Math.max(1, Math.round((w * 3) / 4)) } : { w: Math.max(1, Math.round((h * 4) / 3)), h };
  }

  // The picture drawn over the whole of `to`, nearest pixels, where it
  // shows the game rectangles `rects`, or everywhere for null. In whole
  // multiples each rectangle is its own small copy; at another size a game
  // pixel may start inside a device pixel, so the whole is drawn through
  // the rectangles, one game pixel wider round them.
  function render(to, rects) {
    const c = to.canvas, sx = c.width / W, sy = c.height / H;
    to.imageSmoothingEnabled = false;
    if (!rects) return to.drawImage(source, 0, 0, c.width, c.height);
    if (Number.isInteger(sx) && Number.isInteger(sy)) {
      for (let i = 0; i < rects.length; i += 4) {
        const [x, y, w, h] = rects.slice(i, i + 4);
        to.drawImage(source, x, y, w, h, x * sx, y * sy, w * sx, h * sy);
      }
      return;
    }
    to.save();
    to.beginPath();
    for (let i = 0; i < rects.length; i += 4) {
      const x0 = Math.max(0, Math.floor((rects[i] - 1) * sx));
      const x1 = Math.min(c.width, Math.ceil((rects[i] + rects[i + 2] + 1) * sx));
      const y0 = Math.max(0, Math.floor((rects[i + 1] - 1) * sy));
      const y1 = Math.min(c.height, Math.ceil((rects[i + 1] + rects[i + 3] + 1) * sy));
      to.rect(x0, y0, x1 - x0, y1 - y0);
    }
    to.clip();
    to.drawImage(source, 0, 0, c.width, c.height);
    to.restore();
  }

  function draw() {
    asked = false;
    const rects = pending;
    pending = [];
    if (rects && rects.length === 0) return;
    render(context, rects);
    if (api.onDrawn) api.onDrawn();
  }
  function ask() {
    if (asked) return;
    asked = true;
    requestAnimationFrame(draw);
  }
  function mark(rects) {
    if (pending === null) return;
    for (const v of rects) pending.push(v);
    if (pending.length <= 4 * MOST) return;
    let x0 = W, y0 = H, x1 = 0, y1 = 0;
    for (let i = 0; i < pending.length; i += 4) {
      x0 = Math.min(x0, pending[i]), y0 = Math.min(y0, pending[i + 1]);
      x1 = Math.max(x1, pending[i] + pending[i + 2]), y1 = Math.max(y1, pending[i + 1] + pending[i + 3]);
    }
    pending = [x0, y0, x1 - x0, y1 - y0];
  }

  // Sizes the canvas for the stage and draws it whole.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.round(stage.clientWidth * ratio), h = Math.round(stage.clientHeight * ratio);
    const p = place(w, h);
    // Whole multiples, each game pixel repeated to at least the picture's
    // size on each side; the nearest pixels of integer the picture's own.
    const own = mode === 'integer';
    canvas.width = own ? p.w : W * Math.ceil(p.w / W);
    canvas.height = own ? p.h : H * Math.ceil(p.h / H);
    canvas.style.width = p.w / ratio + 'px';
    canvas.style.height = p.h / ratio + 'px';
    canvas.style.imageRendering = canvas.width === p.w && canvas.height === p.h ? 'pixelated' : 'auto';
    // Centred on whole device pixels, wherever the stage lies: half a one
    // would blur them all.
    const at = stage.getBoundingClientRect(), off = (v) => v * ratio - Math.floor(v * ratio);
    canvas.style.left = (Math.floor((w - p.w) / 2) - off(at.left)) / ratio + 'px';
    canvas.style.top = (Math.floor((h - p.h) / 2) - off(at.top)) / ratio + 'px';
    context = canvas.getContext('2d', { alpha: false });
    pending = null;
    draw();
  }

  if (choice) {
    choice.value = mode;
    choice.addEventListener('change', () => {
      mode = MODES.includes(choice.value) ? choice.value : 'even';
      window.karvoselSettings.set(KEY, mode);
      layout();
    });
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  const api = {
    // Called after each drawing of the canvas.
    onDrawn: null,
    // The game's picture as it stands (tests).
    source,
    get mode() {
      return mode;
    },
    // The RGBA pixels of 320x200 of which the rectangles `rects` (x, y, w,
    // h, one after another) are new.
    put(pixels, rects) {
      if (rects.length === 0) return;
      if (!image || image.data !== pixels) image = new ImageData(pixels, W, H);
      let x0 = W, y0 = H, x1 = 0, y1 = 0;
      for (let i = 0; i < rects.length; i += 4) {
        x0 = Math.min(x0, rects[i]), y0 = Math.min(y0, rects[i + 1]);
        x1 = Math.max(x1, rects[i] + rects[i + 2]), y1 = Math.max(y1, rects[i + 1] + rects[i + 3]);
      }
      sourceContext.putImageData(image, 0, 0, x0, y0, x1 - x0, y1 - y0);
      mark(rects);
      ask();
    },
    // Black, for a new run.
    clear() {
      sourceContext.fillStyle = '#000';
      sourceContext.fillRect(0, 0, W, H);
      pending = null;
      ask();
    },
    // The whole picture drawn afresh on a canvas of the same size (tests).
    renderWhole(to) {
      render(to, null);
    },
  };
  // At the browser's first frame, not now: sizing the canvas reads the
  // page's layout, which on a page just opened takes a while, and the
  // browser does it anyway while the program is on its way.
  requestAnimationFrame(layout);
  return api;
};
