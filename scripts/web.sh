#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up, builds the page (the game in WebAssembly) and serves it on this
# machine only, printing its address. Ctrl+C stops the server. With
# --bundle it writes the page, exactly the files to serve, into one zip
# for any static host instead (README.md says how to host it).
#   scripts/web.sh [PORT]            (default: a free port)
#   scripts/web.sh --bundle [FILE]   (default: build/karvosel-web.zip)
set -euo pipefail
cd "$(dirname "$0")/.."
bundle=
if [[ "${1:-}" == "--bundle" ]]; then
  bundle="${2:-build/karvosel-web.zip}"
  [[ $# -le 2 ]] || { echo "web.sh: --bundle takes one file" >&2; exit 2; }
  [[ "$bundle" == *.zip ]] || { echo "web.sh: '$bundle' should end in .zip, as the archive is one" >&2; exit 2; }
  set -- 0
fi
port="${1:-0}"
if [[ ! "$port" =~ ^[0-9]{1,5}$ ]] || ((10#$port > 65535)); then
  echo "web.sh: '$port' is no port (a number from 0 to 65535; 0 for a free one)" >&2
  exit 2
fi
source scripts/jobs.sh
scripts/setup.sh --web
# The data file is drawn by the native build's art tools.
if [[ ! -f build/default/CMakeCache.txt ]]; then cmake --preset default >/dev/null; fi
cmake --build build/default --target karvosel_data -j"$jobs"
cmake --preset web -DKARVOSEL_WEB_DATA="$PWD/build/default/KARVOSEL.DAT" >/dev/null
cmake --build --preset web -j"$jobs"
if [[ -n "$bundle" ]]; then
  mkdir -p "$(dirname "$bundle")"
  cp build/web/bundle/karvosel-web.zip "$bundle"
  echo "The page, ready for a static host: $bundle"
  exit 0
fi
exec python3 - "$((10#$port))" build/web <<'PY'
import errno, functools, http.server, sys
port, root = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)
handler.func.extensions_map = {**handler.func.extensions_map, ".wasm": "application/wasm", ".js": "text/javascript",
                                ".webmanifest": "application/manifest+json"}
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as e:
    why = "is in use" if e.errno == errno.EADDRINUSE else f"cannot be served on: {e.strerror}"
    sys.exit(f"web.sh: port {port} {why}")
with server:
    print(f"Karvosel is served at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
PY
