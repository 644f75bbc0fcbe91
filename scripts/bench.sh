#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the benchmarks (Release) and prints the figures:
#   - Google Benchmark: the frame of play (level 8: 13 rocks, a shot in
#     flight, the starfield) and its steps, the drawing primitives, the
#     fades, the archive reads and reading the settings file;
#   - the instructions of one frame of play, counted by callgrind (the same
#     on a noisy machine);
#   - the --timedemo figures of the demos shipped in demos/.
#   scripts/bench.sh [FRAMES]   frames for the instruction count (default 2000)
# Extra Google Benchmark flags: BENCH_FLAGS="--benchmark_filter=Draw".
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
frames="${1:-2000}"
scripts/setup.sh --tests
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$jobs" --target karvosel_bench karvosel_frame_count karvosel karvosel_data
build=build/bench

echo "== Google Benchmark"
"$build/bench/karvosel_bench" ${BENCH_FLAGS:-}

echo
echo "== The frame of play, median of 5"
"$build/bench/karvosel_bench" --benchmark_filter='^BM_PlayFrame$' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | awk '/BM_PlayFrame_median/ { print "  " $2 " " $3 " a frame (CPU " $4 " " $5 ")" }'

echo
echo "== Instructions of the frame of play (callgrind, $frames frames)"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --toggle-collect=bench_playFrames --callgrind-out-file="$out" \
  "$build/bench/karvosel_frame_count" "$frames" >/dev/null 2>&1
total=$(sed -n 's/^totals: *//p' "$out")
echo "  $total instructions: $((total / frames)) a frame"
echo "  where they go:"
callgrind_annotate "$out" 2>/dev/null | grep -E '^ *[0-9,]+ \(' | sed -n '2,9p' |
  sed -e 's/ \[[^]]*\]$//' -e 's/???://' -e 's/^/    /'

echo
echo "== Timedemo of the shipped demos"
shopt -s nullglob
demos=(demos/*.demo)
[[ ${#demos[@]} -gt 0 ]] || echo "  (no demos in demos/)"
for demo in "${demos[@]}"; do
  echo "  $demo:"
  "$build/src/karvosel" --timedemo "$demo" --data "$build/KARVOSEL.DAT" | sed 's/^/    /'
done
