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

game='shell|gfx|res|dev|play|screens'
allowed_for() {
  case "$1" in
    src/pc/*) echo '^(pc|sys)/' ;;
    src/sys/*) echo '^sys/' ;;
    src/shell/* | src/gfx/* | src/res/* | src/dev/* | src/play/* | src/screens/*)
      echo "^(($game)/|pc/dos\\.h$|pc/regs\\.h$)" ;;
    src/host/sdl/*) echo '^(pc|sys|host/common|host/sdl|shell/(shell|game_state|game_state_fields|version|image_size)\.h$|res/rledat_layout\.h$)' ;;
    src/host/web/*) echo '^(pc|sys|host/common|host/web|shell/(shell|game_state|game_state_fields|version|image_size)\.h$|res/rledat_layout\.h$)' ;;
    src/host/*) echo '^(pc|sys|host/common|host/headless|shell/(shell|game_state|game_state_fields|version|image_size)\.h$|res/rledat_layout\.h$)' ;;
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
