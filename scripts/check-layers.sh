#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a source file includes a header of a layer it must not see.
#   the virtual PC (src/pc)   sees only itself and the POSIX helpers (src/sys)
#   the POSIX helpers         see only themselves
#   the game (src/shell, gfx, res, dev, play, screens)
#                             sees its own folders and the PC's face, pc/dos.h
#   the front ends (src/host, src/app)
#                             see the PC, the helpers, each other's common
#                             parts, the shell's entry, version and state,
#                             the sizes a picture may have and the layout of
#                             the data file
# System headers (<...>) are not checked here; SDL is kept out of everything
# but src/host/sdl by the build.
set -euo pipefail
cd "$(dirname "$0")/.."

# The lists of what the game and the front ends may see are the build's
# (cmake/Layers.cmake), read from there as alternatives of a pattern.
cmake_list() {
  awk -v name="set($1" '$1 == name { on = 1; $1 = "" } on { print; if (/\)/) exit }' cmake/Layers.cmake |
    tr -d ')' | tr -s ' \n' '\n' | sed '/^$/d; s/\./\\./g' | paste -sd'|'
}
game=$(cmake_list KARVOSEL_GAME_FOLDERS)
game_sees=$(cmake_list KARVOSEL_GAME_SEES_OF_PC)
hosts_see=$(cmake_list KARVOSEL_HOSTS_SEE_OF_GAME)
[[ -n "$game" && -n "$game_sees" && -n "$hosts_see" ]] || { echo "layers: cannot read cmake/Layers.cmake" >&2; exit 2; }

allowed_for() {
  local folder=${1#src/}
  folder=${folder%%/*}
  if [[ "$1" == src/* && "$folder" =~ ^($game)$ ]]; then
    echo "^(($game)/|($game_sees)$)"
    return
  fi
  case "$1" in
    src/pc/*) echo '^(pc|sys)/' ;;
    src/sys/*) echo '^sys/' ;;
    src/host/sdl/*) echo "^(pc|sys|host/common|host/sdl|($hosts_see)$)" ;;
    src/host/web/*) echo "^(pc|sys|host/common|host/web|($hosts_see)$)" ;;
    src/host/*) echo "^(pc|sys|host/common|host/headless|($hosts_see)$)" ;;
    src/app/*) echo '^(pc|sys|host|shell/(shell|version)\.h$)' ;;
    *) echo '' ;;
  esac
}

status=0
while IFS= read -r file; do
  rule=$(allowed_for "$file")
  [[ -n "$rule" ]] || continue
  dir=${file%/*}
  while IFS=: read -r line header; do
    # A header beside the file itself is part of the same folder.
    [[ "$header" == */* || ! -e "$dir/$header" ]] || continue
    if [[ ! "$header" =~ $rule ]]; then
      echo "$file:$line: includes \"$header\", which its layer may not see" >&2
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
    sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
done < <(git ls-files 'src/*.cpp' 'src/*.h')

[[ $status -eq 0 ]] && echo "layers: every include stays within its layer"
exit $status
