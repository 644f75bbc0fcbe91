#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The picture follows the window's real size: full screen from the start,
# F11 from the window, F11 again back to the window as it was (its size and
# place), and a resize. Each is seen on a capture of the whole screen: the
# picture (the intro, lit to every edge) must be the largest 4:3 rectangle
# of the window, centred, where the window is. $1 is the desktop: bare (no
# window manager, where nobody acts on a request for full screen) or
# openbox.
set -eu
. "$(dirname "$0")/lib.sh"
start_x 1920x1080
start_desktop "$1"

# Waits until the picture on the screen is where the window's geometry says
# it must be, within a pixel; $1 names the moment.
picture_fits() {
  what=$1
  for _ in $(seq 40); do
    # shellcheck disable=SC2046
    set -- $(geometry)
    x=$1 y=$2 w=$3 h=$4
    if [ $((w * 3)) -ge $((h * 4)) ]; then
      eh=$h ew=$(((h * 8 + 3) / 6))
    else
      ew=$w eh=$(((w * 6 + 4) / 8))
    fi
    ex=$((x + (w - ew) / 2)) ey=$((y + (h - eh) / 2))
    "$IMPORT" -window root -depth 8 "ppm:$what.ppm"
    got=$("$WINDOW_PROBE" bounds "$what.ppm" "$x" "$y" $((x + w - 1)) $((y + h - 1)))
    if [ "$got" != none ] && echo "$got" | awk -v x="$ex" -v y="$ey" -v w="$ew" -v h="$eh" '
        function off(a, b) { return a > b ? a - b : b - a }
        { exit !(off($1, x) <= 1 && off($2, y) <= 1 && off($3, w) <= 1 && off($4, h) <= 1) }'; then
      return 0
    fi
    sleep 0.25
  done
  fail "$what: the picture is at $got in the window at $x $y ${w}x$h, not at $ex $ey ${ew}x$eh"
}

# Waits until the window's geometry (X Y W H) matches the pattern $2; $1
# names the moment.
window_is() {
  for _ in $(seq 40); do
    # shellcheck disable=SC2254
    case $(geometry) in $2) return 0 ;; esac
    sleep 0.25
  done
  fail "$1: the window is at $(geometry), not at $2"
}

start_game --fullscreen --scale 3 --data KARVOSEL.DAT
wait_still "the intro in full screen"
window_is "--fullscreen" "0 0 1920 1080"
picture_fits fullscreen
"$X11_WINDOW" close "$WID"
wait_end

start_game --scale 3 --data KARVOSEL.DAT
wait_still "the intro in the window"
windowed=$(geometry)
picture_fits windowed
xdotool key F11
window_is "F11" "0 0 1920 1080"
picture_fits f11
xdotool key F11
window_is "F11 twice" "$windowed"
picture_fits f11-twice
# A window manager may move a window to keep it on the screen.
xdotool windowsize "$WID" 1200 500
window_is "a resize" "* * 1200 500"
picture_fits wide
xdotool windowsize "$WID" 600 900
window_is "a resize" "* * 600 900"
picture_fits tall
"$X11_WINDOW" close "$WID"
wait_end
echo "PASS"
