#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up, builds the page (the game in WebAssembly) and serves it on this
# machine only, printing its address. Ctrl+C stops the server.
#   scripts/web.sh [PORT]     (default: a free port)
set -euo pipefail
cd "$(dirname "$0")/.."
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
exec python3 - "$((10#$port))" build/web <<'PY'
import errno, functools, http.server, sys
port, root = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)
handler.func.extensions_map = {**handler.func.extensions_map, ".wasm": "application/wasm", ".js": "text/javascript"}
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
