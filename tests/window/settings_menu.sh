#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The settings menu (F1) in a real window: it opens over the game in play
# with the game frozen (no retrace comes while it is open), a click on the
# scaling's value rescales the picture at once, the arrow keys turn the
# volume down, Esc closes it without reaching the game, and karvosel.ini
# holds both changes beside the player's own lines as soon as it closes.
set -eu
. "$(dirname "$0")/lib.sh"
start_x
export KARVOSEL_FRAME_LOG="$WORK_DIR/frames.txt"
INI="$XDG_CONFIG_HOME/karvosel/karvosel.ini"
mkdir -p "$(dirname "$INI")"
printf '; the player'"'"'s own\nvolume = 80\nscale = 2\n' >"$INI"

BAR=304C8C       # the menu's chosen row
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Waits until the window differs from capture $1 in the rows below the menu
# (game pixel rows 130 to 199).
changes_below() {
  for _ in $(seq 60); do
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    capture below.ppm
    "$CONVERT" below.ppm -crop 640x168+0+312 +repage below-part.ppm
    "$CONVERT" "$1" -crop 640x168+0+312 +repage before-part.ppm
    cmp -s below-part.ppm before-part.ppm || return 0
    sleep 0.25
  done
  return 1
}

# Mode d: a rock that takes the ship costs no life.
start_game d --scale 2 --data KARVOSEL.DAT
to_title_menu
arrow_onto_play
xdotool click 1
wait_still "the level start"
capture level.ppm
click_level_start
changes_below level.ppm || fail "the level did not start"

xdotool key F1
title_is "Karvosel - settings"
wait_colour $BAR 2000 "the settings menu"
opened=$(now_ms)
capture open.ppm

# At --scale 2 the menu's rows are 20 window pixels apart, the first from
# y 106, and the values start 216 pixels in: a click on "< even >" makes
# it integer, nearest pixels in place of blended rows.
xdotool mousemove --window "$WID" 300 112 click 1
changes_below open.ppm || fail "a click on the scaling did not rescale the picture"
capture integer.ppm
# The volume is the third row: Down twice, a step down.
xdotool key Down Down Left
# Frozen: for at least a second nothing moves behind the menu.
while [ $(($(now_ms) - opened)) -lt 1000 ]; do
  capture still.ppm
  "$CONVERT" still.ppm -crop 640x168+0+312 +repage still-part.ppm
  "$CONVERT" integer.ppm -crop 640x168+0+312 +repage integer-part.ppm
  cmp -s still-part.ppm integer-part.ppm || fail "the game moved behind the menu"
  sleep 0.1
done
closing=$(now_ms)
xdotool key Escape
title_is "Karvosel"

# Remembered as the menu closed, the player's lines kept.
for _ in $(seq 50); do
  grep -qx "scaling = integer" "$INI" 2>/dev/null && break
  sleep 0.1
done
printf '; the player'"'"'s own\nvolume = 70\nscale = 2\nscaling = integer\n' >expected.ini
cmp -s expected.ini "$INI" || fail "karvosel.ini holds: $(cat "$INI")"

# The Esc was the menu's: the game plays on (an Esc in play ends it in
# the next frame, or after the click that a lost ship's level-start box
# waits for), and the clicks on the menu never reached it either.
changes_below integer.ppm || fail "the game did not go on after the menu closed"
xdotool click 1
{ capture clicked.ppm 2>/dev/null && changes_below clicked.ppm && ! text_screen_within 10; } ||
  fail "the Esc that closed the menu reached the game"

# F1 opens and closes it too.
xdotool key F1
title_is "Karvosel - settings"
xdotool key F1
title_is "Karvosel"

# An Esc of the game's own ends it, as ever.
end_with_esc
[ "$STATUS" -eq 0 ] || fail "the game ended with status $STATUS"
# No retrace came while the menu was open: the frame log has a gap at least
# as long as the menu was seen open.
awk -v least=$(((closing - opened) * 1000)) 'NR > 2 && $2 - at > gap { gap = $2 - at }
  NR > 1 { at = $2 }
  END { if (gap < least * 0.95) { print "the longest gap between retraces is " gap " us, the menu was open " least " us"; exit 1 } }' \
  frames.txt >frames.bad || fail "$(cat frames.bad)"
echo "PASS"
