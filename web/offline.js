// SPDX-License-Identifier: GPL-2.0-or-later
// Keeps the page for play without a network: registers its worker (sw.js)
// once the page has loaded, so that the worker's fetches come after the
// game's own. The page calls it only when it plays: a page that refused a
// link fetches nothing, the worker's files included. Browsers give workers
// to HTTPS pages and localhost only; elsewhere the page plays as before,
// with the network.
'use strict';
window.karvoselOffline = function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const register = () => {
    // The browser looks at the worker and sw-build.js on every visit,
    // never at a copy a host let it keep.
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch((e) => {
      console.warn(`The page is not kept for offline play: ${e.message}`);
    });
  };
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
};
