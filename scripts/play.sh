#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up, builds and starts Karvosel in a window. Arguments go to the game,
# e.g. `scripts/play.sh s` (no shot sound) or `scripts/play.sh --fullscreen`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)"
exec build/default/src/karvosel --data build/default/KARVOSEL.DAT "$@"
