#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Records the shipped demos (demos/*.demo) again from their scripts, with the
# data file of a build, and plays each back to check it. A demo holds the
# checksum of the data file it was made with, so they must be made again
# whenever the art, and so KARVOSEL.DAT, changes.
#   scripts/make-demos.sh [BUILD_DIR]     (default: build/default)
# A line "# mode: X" in a script gives the game's mode for its demo.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
build=${1:-build/default}
if [[ ! -f $build/CMakeCache.txt ]]; then cmake --preset default >/dev/null; fi
cmake --build "$build" --target karvosel karvosel_data -j"$jobs"
game=$build/src/karvosel
data=$build/KARVOSEL.DAT

# The game may write high scores into the data file it plays: record on a
# copy, which has the same bytes when the run begins.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in demos/*.script; do
  demo=${script%.script}.demo
  mode=$(sed -n 's/^# mode: *\([^ ]*\).*/\1/p' "$script" | head -n 1)
  cp "$data" "$work/KARVOSEL.DAT"
  echo "== $demo${mode:+ (mode $mode)}"
  # ${mode:+...}: no argument at all when the script names no mode.
  "$game" ${mode:+"$mode"} --headless --data "$work/KARVOSEL.DAT" --script "$script" --record "$demo"
  "$game" --timedemo "$demo" --data "$data"
done
