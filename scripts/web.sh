#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up, builds the page (the game in WebAssembly) and serves it on this
# machine only, printing its address. Ctrl+C stops the server.
#   scripts/web.sh [PORT]     (default: a free port)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
scripts/setup.sh --web
# The data file is drawn by the native build's art tools.
if [[ ! -f build/default/CMakeCache.txt ]]; then cmake --preset default >/dev/null; fi
cmake --build build/default --target karvosel_data -j"$jobs"
cmake --preset web -DKARVOSEL_WEB_DATA="$PWD/build/default/KARVOSEL.DAT" >/dev/null
cmake --build --preset web -j"$jobs"
exec python3 - "${1:-0}" build/web <<'PY'
import functools, http.server, sys
port, root = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)
handler.func.extensions_map = {**handler.func.extensions_map, ".wasm": "application/wasm", ".js": "text/javascript"}
with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
    print(f"Karvosel is served at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
PY
