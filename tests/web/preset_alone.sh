#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The web preset alone, in a copy of the tree as a clone holds it (every
# file git keeps or would add, nothing built): `cmake --preset web` and
# `cmake --build --preset web` give the page, with a data file drawn on the
# way that is the native build's to the byte. Slow: a whole WebAssembly
# build and a native one of the art builder.
set -eu
command -v emcmake >/dev/null 2>&1 || { echo "skipped: no emscripten"; exit 77; }
command -v git >/dev/null 2>&1 || { echo "skipped: no git"; exit 77; }
git -C "$SOURCE_DIR" rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "skipped: the tree is no git checkout"; exit 77; }
mkdir -p "$WORK_DIR"
tree=$(mktemp -d "$WORK_DIR/tree.XXXXXX")
trap 'rm -rf "$tree"' EXIT
(cd "$SOURCE_DIR" && git ls-files -z --cached --others --exclude-standard |
  xargs -0 sh -c 'for f; do [ -f "$f" ] && printf "%s\0" "$f"; done' sh | tar --null -T - -cf -) | tar -xf - -C "$tree"
cd "$tree"
export CMAKE_BUILD_PARALLEL_LEVEL="${KARVOSEL_JOBS:-$(nproc)}"
cmake --preset web >configure.log 2>&1 || { cat configure.log; echo "FAIL cmake --preset web"; exit 1; }
cmake --build --preset web >build.log 2>&1 || { tail -40 build.log; echo "FAIL cmake --build --preset web"; exit 1; }
status=0
for f in index.html page.js page.css karvosel.js karvosel.wasm karvosel-headless.js karvosel-headless.wasm \
  KARVOSEL.DAT favicon.ico manifest.webmanifest \
  icons/karvosel-256x256.png offline.js sw.js sw-build.js bundle/karvosel-web.zip; do
  if [ -s "build/web/$f" ]; then echo "  ok   the page's $f"; else echo "  FAIL no build/web/$f"; status=1; fi
done
if cmp -s build/web/KARVOSEL.DAT "$DATA_FILE"; then
  echo "  ok   its data file is the native build's, byte for byte"
else
  echo "  FAIL its data file differs from $DATA_FILE"
  status=1
fi
exit $status
