#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a source file includes a header its folder may not see, when a
# folder of the game may see one above it, or when HACKING.md's table of the
# layers differs from the list. The rules are src/layers.txt's, the same
# that the build's include views are made of.
#   scripts/check-layers.sh          check
#   scripts/check-layers.sh --table  print the table that HACKING.md keeps
# System headers (<...>) are not checked here; SDL is kept out of everything
# but src/host/sdl by the build.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rule   # folder or @group -> its items, groups expanded
folders=()        # the folders, in the list's order
while read -r name items; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  expanded=""
  for item in $items; do
    if [[ "$item" == @* ]]; then
      [[ -v "rule[$item]" ]] || { echo "src/layers.txt: $name names $item before its line" >&2; exit 2; }
      expanded+=" ${rule[$item]}"
    else
      expanded+=" $item"
    fi
  done
  rule[$name]=${expanded# }
  [[ "$name" == @* ]] || folders+=("$name")
done < src/layers.txt
read -ra game <<<"${rule[@game]:-}"
[[ ${#game[@]} -gt 0 ]] || { echo "src/layers.txt: no @game line" >&2; exit 2; }

# The table HACKING.md shows: each folder and what it may include.
table() {
  echo '| folder | may include |'
  echo '|---|---|'
  local folder item shown
  for folder in "${folders[@]}"; do
    shown=""
    for item in ${rule[$folder]}; do
      [[ "$item" == "$folder" ]] || shown+=", \`$item\`"
    done
    [[ -n "$shown" ]] && shown=${shown#, } || shown="nothing but itself"
    echo "| \`src/$folder\` | $shown |"
  done
}
if [[ "${1:-}" == "--table" ]]; then
  table
  exit 0
fi

status=0
fail() {
  echo "$*" >&2
  status=1
}

# The game's folders are a house of floors: each sees only itself and the
# folders named before it in @game, so no two of them can include each other.
for ((i = 0; i < ${#game[@]}; i++)); do
  for item in ${rule[${game[i]}]:-}; do
    for ((j = i + 1; j < ${#game[@]}; j++)); do
      [[ "$item" == "${game[j]}" || "$item" == "${game[j]}"/* ]] &&
        fail "src/layers.txt: ${game[i]} may include $item, which is above it"
    done
  done
done

# The folder whose line a file follows: the longest one that holds it.
folder_of() {
  local path=${1#src/} best="" folder
  for folder in "${folders[@]}"; do
    [[ "$path" == "$folder"/* && ${#folder} -gt ${#best} ]] && best=$folder
  done
  echo "$best"
}

may_include() {
  local item
  for item in ${rule[$1]}; do
    [[ "$2" == "$item" || "$2" == "$item"/* ]] && return 0
  done
  return 1
}

while IFS= read -r file; do
  folder=$(folder_of "$file")
  if [[ -z "$folder" ]]; then
    fail "$file: its folder has no line in src/layers.txt"
    continue
  fi
  dir=${file%/*}
  while IFS=: read -r line header; do
    # A header beside the file itself is part of the same folder.
    [[ "$header" == */* || ! -e "$dir/$header" ]] || continue
    may_include "$folder" "$header" || fail "$file:$line: includes \"$header\", which src/$folder may not see"
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
    sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
done < <(git ls-files 'src/*.cpp' 'src/*.h')

# HACKING.md keeps the table as the list gives it.
if ! grep -qxF -f <(table) HACKING.md || [[ $(grep -cxF -f <(table) HACKING.md) -ne $(table | wc -l) ]]; then
  fail "HACKING.md: the table of the layers differs from src/layers.txt (scripts/check-layers.sh --table prints it)"
fi

[[ $status -eq 0 ]] && echo "layers: every include stays within its layer"
exit $status
