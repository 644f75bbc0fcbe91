#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The long soak: a seeded monkey plays the game headless under AddressSanitizer
# and UBSan, with random mouse motion, buttons and keys, and the game's
# invariants are checked at the start of every frame of play.
#   scripts/soak.sh [FRAMES] [SEED]   retraces in all (default 14000000, of
#                                     which some 7% are frames of play: the
#                                     rest are the screens between lives and
#                                     levels) and the monkey's seed (default 1)
# The CI test (Soak in karvosel_soak_tests, ctest -L soak) runs the same
# soak for 100000.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
frames="${1:-14000000}"
seed="${2:-1}"
scripts/setup.sh --tests
build=build/soak
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKARVOSEL_SANITIZE=ON -DKARVOSEL_SDL=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target karvosel_soak_tests karvosel_data
start=$(date +%s)
KARVOSEL_SOAK_FRAMES="$frames" KARVOSEL_SOAK_SEED="$seed" \
  "$build/tests/karvosel_soak_tests" --gtest_filter='Soak.*' --gtest_brief=1 | grep -v '^Running main'
echo "soak: $(( $(date +%s) - start )) s"
