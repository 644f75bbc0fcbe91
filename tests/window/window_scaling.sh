#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Even pixels: at 960x720 every game row covers 3.6 screen rows and every
# column 3, to within the blend at their edges; whole multiples alone
# (--scaling integer: nearest pixels at 3 x 3.6) give rows of 3 and 4.
# A --scale too large for the desktop is cut down.
set -eu
. "$(dirname "$0")/lib.sh"
start_x
export XDG_PICTURES_DIR="$WORK_DIR/pictures"

# The intro, held still, beside the game's own 320x200 picture of it.
look() {
  name=$1
  shift
  start_game --scale 3 --data KARVOSEL.DAT "$@"
  wait_still "the intro"
  capture "$name.ppm"
  rm -rf "$XDG_PICTURES_DIR"
  xdotool key F12
  for _ in $(seq 100); do ls "$XDG_PICTURES_DIR"/*.png >/dev/null 2>&1 && break; sleep 0.1; done
  /usr/bin/convert "$XDG_PICTURES_DIR"/*.png -depth 8 "ppm:$name-game.ppm"
  "$X11_WINDOW" close "$WID"
  wait_end
}

look even
set -- $("$WINDOW_PROBE" coverage even.ppm even-game.ppm 0 0 960 720)
awk -v r="$2" -v c="$4" 'BEGIN { exit !(r < 0.15 && c < 0.15) }' || fail "even scaling is uneven: rows $2, columns $4"

look integer --scaling integer
set -- $("$WINDOW_PROBE" coverage integer.ppm integer-game.ppm 0 0 960 720)
awk -v r="$2" 'BEGIN { exit !(r > 0.3) }' || fail "whole multiples look even: rows $2"
# A window larger than the desktop is cut down to the largest that fits,
# and says so.
start_game --scale 16 --data KARVOSEL.DAT
wait_still "the intro at --scale 16"
grep -qx "karvosel: --scale 16 would not fit the desktop (1024x768); using 3" game.err ||
  fail "--scale 16 said: $(cat game.err)"
size=$(xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: //p')
[ "$size" = "960x720" ] || fail "--scale 16 opened a $size window"
"$X11_WINDOW" close "$WID"
wait_end
echo "PASS"
