#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the libFuzzer targets (clang, ASan and UBSan) and runs each for a
# fixed time, starting from its seeds in fuzz/corpus/NAME.
#   scripts/fuzz.sh [SECONDS] [NAME...]   SECONDS per fuzzer (default 20)
# What a run finds new is kept in build/fuzz/corpus/NAME, a crashing input in
# build/fuzz/artifacts/NAME/. Extra libFuzzer flags: FUZZ_FLAGS="-jobs=4".
# Exit status 1 when any fuzzer finds a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
seconds="${1:-20}"
shift || true
scripts/setup.sh --tests
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs" --target fuzzers

build=build/fuzz
if [[ $# -gt 0 ]]; then names=("$@"); else
  names=()
  for f in "$build"/fuzz/fuzz_*; do names+=("${f##*/fuzz_}"); done
fi

failed=()
for name in "${names[@]}"; do
  work="$build/corpus/$name" artifacts="$build/artifacts/$name"
  mkdir -p "$work" "$artifacts"
  log="$build/fuzz_$name.log"
  # The game's own messages (each refused file prints one) are shut off;
  # the sanitizers' reports still come through.
  status=0
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" ${FUZZ_FLAGS:-} "$work" "fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [[ $status -eq 0 ]]; then
    printf '%-12s %12s executions in %ss, corpus %s files\n' "$name" "${runs:-?}" "$seconds" "$(ls "$work" | wc -l)"
  else
    printf '%-12s FAILED (status %d) after %s executions; see %s\n' "$name" "$status" "${runs:-?}" "$log"
    grep -E '^FAULT|ERROR: [A-Za-z]*Sanitizer|runtime error|Test unit written' "$log" | head -5 || true
    failed+=("$name")
  fi
done
[[ ${#failed[@]} -eq 0 ]] || { echo "fuzzers that found a fault: ${failed[*]}"; exit 1; }
