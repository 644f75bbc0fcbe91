#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up, builds under AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
scripts/setup.sh --tests
# Every source file names its licence.
scripts/spdx.sh --check
# No include crosses a layer the wrong way, and the tree keeps its style.
scripts/check-layers.sh
scripts/check-format.sh
# Every departure from the DOS game is noted in the code and in the table.
scripts/check-departures.sh
# A short run of every fuzzer (clang, libFuzzer) over its seed corpus.
scripts/fuzz.sh "${KARVOSEL_FUZZ_SECONDS:-10}"
# The browser tests are told where the page is built.
web_dir=$PWD/build/web
cmake --preset asan -DKARVOSEL_WEB_DIR="$web_dir" >/dev/null
cmake --build --preset asan -j"$jobs"
# The page, with the data file just built, and what its browser tests need
# (puppeteer-core drives Debian's chromium; it never downloads a browser).
cmake --preset web -B "$web_dir" -DKARVOSEL_WEB_DATA="$PWD/build/asan/KARVOSEL.DAT" >/dev/null
cmake --build "$web_dir" -j"$jobs"
(cd tests/browser && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
ctest --preset asan -j"$jobs"
# The Debian package: built without its suite (just run above), lintian
# clean, unpacked, checked and played.
scripts/deb.sh --check
