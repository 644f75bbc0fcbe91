#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up, builds and starts Karvosel in a window: the game and its data
# file only, no tests. Arguments go to the game, e.g. `scripts/play.sh s` (no
# shot sound) or `scripts/play.sh --fullscreen`.
#
# The game is staged as an installation of its own in build/play/stage, so
# it plays the player's own copy of the data file
# ($XDG_DATA_HOME/karvosel/KARVOSEL.DAT), made from the built one and made
# afresh when a rebuild changes the art, keeping the player's high scores.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
scripts/setup.sh
cmake --preset play >/dev/null
cmake --build --preset play -j"$jobs"
stage=build/play/stage
cmake --install build/play --prefix "$stage" --component game >/dev/null
exec "$stage/bin/karvosel" "$@"
