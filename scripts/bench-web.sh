#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The page's figures in headless chromium: transfer size, time to the first
# picture, the CPU of all the browser's processes in the idle title menu and
# in play, the main thread's cost per frame and per second of play.
#   scripts/bench-web.sh           (BENCH_SECONDS=N for a longer sample; default 10)
#   scripts/bench-web.sh --anchor  the page beside js-dos running a small DOS
#                                  program of ours, and beside a bare canvas
#                                  changed at the game's rate (the least any
#                                  page showing the picture costs the
#                                  browser), in alternating rounds (ROUNDS,
#                                  default 7, of SECONDS_EACH, default 20)
# Needs the page built (scripts/web.sh builds it) and npm ci in tests/browser;
# --anchor also nasm and zip (scripts/setup.sh --web).
set -euo pipefail
cd "$(dirname "$0")/.."
bench=bench.mjs needs=tests/browser/node_modules
case "${1:-}" in
  "") ;;
  --anchor) bench=bench_anchor.mjs needs=tests/browser/node_modules/js-dos ;;
  *) echo "usage: scripts/bench-web.sh [--anchor]" >&2; exit 2 ;;
esac
[[ -d $needs ]] || (cd tests/browser && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
WEB_DIR="$PWD/build/web" exec node "tests/browser/$bench"
