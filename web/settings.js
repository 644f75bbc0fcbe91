// SPDX-License-Identifier: GPL-2.0-or-later
// The player's settings of the page (volume, picture, touch and pad speed),
// kept in the browser's storage. A browser that refuses its storage (a
// private window, a full one) keeps them for this visit only: the page
// plays on with what it has.
'use strict';
window.karvoselSettings = {
  // The kept value, or `otherwise` when there is none or no storage.
  get(key, otherwise) {
    try {
      const value = localStorage.getItem(key);
      return value === null ? otherwise : value;
    } catch (e) {
      return otherwise;
    }
  },
  set(key, value) {
    try {
      localStorage.setItem(key, String(value));
    } catch (e) {
      // Refused: it lasts for this visit.
    }
  },
  // A slider among the page's settings: a label saying `text` round a range
  // input of this id and steps. Returns both, for the caller to place.
  slider(text, id, min, max, step) {
    const label = document.createElement('label');
    label.textContent = text + ' ';
    const range = document.createElement('input');
    range.id = id;
    range.type = 'range';
    range.min = String(min);
    range.max = String(max);
    range.step = String(step);
    label.appendChild(range);
    return { label, range };
  },
};
