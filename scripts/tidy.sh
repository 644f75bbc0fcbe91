#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs clang-tidy (.clang-tidy) over the program, the tools and the tests, from the
# compile commands of a build tree (the asan one by default).
#   scripts/tidy.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
build=${1:-build/asan}
[[ -f "$build/compile_commands.json" ]] || cmake --preset asan >/dev/null
# The layer views are made at configure time; the generated sources must exist.
cmake --build "$build" --target karvosel_data >/dev/null
run-clang-tidy -quiet -p "$build" -j "$jobs" "$PWD/(src|tools|tests)/" > "$build/tidy.log" 2>&1 || {
  sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" | grep -E 'warning:|error:' | sort -u >&2
  echo "tidy: clang-tidy found the above (full log in $build/tidy.log)" >&2
  exit 1
}
echo "tidy: clang-tidy finds nothing"
