#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when docs/behaviour.md and the code's departure notes (comments that
# start with "Mended:" or "Port:") drift apart: a row whose files carry no
# note of its marker, a file named there that does not exist, or a note in a
# file that no row names.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
named=()
while IFS='|' read -r _ marker what _ _ where _; do
  marker=$(echo "$marker" | tr -d ' ')
  what=$(echo "$what" | sed 's/^ *//; s/ *$//')
  mapfile -t files < <(grep -oE '`(src|web)/[A-Za-z0-9_/.-]+`' <<<"$where" | tr -d '`')
  found=false
  for file in "${files[@]}"; do
    named+=("$file")
    if [[ ! -f "$file" ]]; then
      echo "docs/behaviour.md: \"$what\" names $file, which does not exist" >&2
      status=1
    elif grep -q "$marker:" "$file"; then
      found=true
    fi
  done
  $found || { echo "docs/behaviour.md: \"$what\": no \"$marker:\" note in ${files[*]:-any file}" >&2; status=1; }
done < <(grep -E '^\| (Mended|Port) \|' docs/behaviour.md)

while IFS= read -r file; do
  printf '%s\n' "${named[@]}" | grep -qxF "$file" ||
    { echo "$file: a departure note that docs/behaviour.md does not list" >&2; status=1; }
done < <(git grep -lE '(Mended|Port):' -- src web)

[[ $status -eq 0 ]] && echo "departures: docs/behaviour.md and the code's notes agree"
exit $status
