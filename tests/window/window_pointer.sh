#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# A pointer that reports places (xdotool's absolute moves, as a tablet, a
# virtual machine's mouse integration or a remote desktop sends them)
# steers the arrow and the ship as a mouse does: the change of place, one
# game pixel per game pixel it crosses on the picture (2 window pixels
# across, 2.4 down at --scale 2). $1 is the desktop: bare or openbox.
set -eu
. "$(dirname "$0")/lib.sh"
start_x
start_desktop "$1"
export XDG_PICTURES_DIR="$WORK_DIR/pictures"

start_game --scale 2 --data KARVOSEL.DAT
to_title_menu
sleep 0.3
# shellcheck disable=SC2046
set -- $(geometry)
left=$1 top=$2

# The arrow's box in the window, once it is at $1 (X Y W H), or fail.
arrow_at() {
  for _ in $(seq 100); do
    capture arrow.ppm
    got=$("$WINDOW_PROBE" bounds arrow.ppm 0 0 639 479 "$ARROW")
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the arrow is at $got, not at $1"
}

capture arrow.ppm
start=$("$WINDOW_PROBE" bounds arrow.ppm 0 0 639 479 "$ARROW")
# The first place only says where the pointer is: nothing moves.
xdotool mousemove $((left + 300)) $((top + 300))
sleep 0.4
arrow_at "$start" "the first place"
# A mouse's motion still counts once, not again for where it left the
# pointer: 20 game pixels right.
xdotool mousemove_relative -- 40 0
# shellcheck disable=SC2086
set -- $start
arrow_at "$(($1 + 40)) $2 $3 $4" "a mouse's motion after a place"
xdotool mousemove $((left + 300)) $((top + 300))
sleep 0.4
capture arrow.ppm
here=$("$WINDOW_PROBE" bounds arrow.ppm 0 0 639 479 "$ARROW")
# 50 game pixels left and 20 up, onto Play.
xdotool mousemove $((left + 200)) $((top + 252))
# shellcheck disable=SC2086
set -- $here
arrow_at "$(($1 - 100)) $(($2 - 48)) $3 $4" "a move to a place"
# The menu lights what is under the arrow when it next looks.
lit=
for _ in $(seq 100); do
  capture lit.ppm
  [ "$(count lit.ppm 00FFFF 93 76 226 89)" -gt 0 ] && { lit=1; break; }
  sleep 0.1
done
[ -n "$lit" ] || fail "Play is not lit under the arrow"
xdotool click 1
wait_still "the level start"

# The ship, in the game's own picture (F12): the light of its hull, a
# colour no rock, star or figure of play has.
ship() {
  rm -rf "$XDG_PICTURES_DIR"
  xdotool key F12
  for _ in $(seq 100); do ls "$XDG_PICTURES_DIR"/*.png >/dev/null 2>&1 && break; sleep 0.1; done
  /usr/bin/convert "$XDG_PICTURES_DIR"/*.png -depth 8 "ppm:$1.ppm"
  "$WINDOW_PROBE" bounds "$1.ppm" 0 0 319 199 E3E7F7
}
click_level_start
sleep 0.3
before=$(ship play1)
[ "$before" != none ] || fail "no ship in play"
# 40 game pixels right and 10 up from the last place, quickly, before a
# rock comes near.
xdotool mousemove $((left + 280)) $((top + 228))
# shellcheck disable=SC2086
set -- $before
for _ in $(seq 100); do
  sleep 0.1
  after=$(ship play2)
  [ "$after" = "$(($1 + 40)) $(($2 - 10)) $3 $4" ] && break
done
[ "$after" = "$(($1 + 40)) $(($2 - 10)) $3 $4" ] || fail "the ship went from $before to $after, not 40 right and 10 up"
"$X11_WINDOW" close "$WID"
wait_end
echo "PASS"
