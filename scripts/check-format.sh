#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a source file strays from the tree's style: clang-format's
# (.clang-format) for C++, and .editorconfig's basics for every text file
# (a final newline, no trailing blanks, no tabs but in a Makefile's rules).
#   scripts/check-format.sh        check
#   scripts/check-format.sh --fix  reformat the C++ files in place
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${sources[@]}"
  exit 0
fi

status=0
clang-format --dry-run --Werror "${sources[@]}" || status=1

# Data the game reads, pictures and licence texts keep their own bytes.
mapfile -t texts < <(git ls-files | grep -vE '^(tests/data/|fuzz/corpus/|LICENSES/|LICENSE$)|\.(demo|png|pcx|dat|bin|ico)$')
for file in "${texts[@]}"; do
  [[ -s "$file" ]] && grep -Iq . "$file" || continue
  if [[ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" != '\n' ]]; then
    echo "$file: no newline at the end" >&2
    status=1
  fi
  case "$file" in
    *.md) ;;
    *) if grep -qE '[[:space:]]+$' "$file"; then
         grep -nE '[[:space:]]+$' "$file" | head -n 3 | sed "s|^|$file:|; s|\$|: trailing blanks|" >&2
         status=1
       fi ;;
  esac
  case "$file" in
    debian/rules | */Makefile | Makefile) ;;
    *) if grep -q $'\t' "$file" && [[ "$file" =~ \.(cpp|h|cmake|sh|txt|json|yml|js|mjs|html|css)$|CMakeLists\.txt$ ]]; then
         echo "$file: a tab where the tree indents with spaces" >&2
         status=1
       fi ;;
  esac
done

[[ $status -eq 0 ]] && echo "format: every file keeps the tree's style"
exit $status
