#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The window's other ways: no display at all, the version banner without a
# window, freezing while the focus is away or paused, F12, F11 remembered,
# and the close button, which closes at once.
set -eu
. "$(dirname "$0")/lib.sh"

# No display: a clear message naming the display asked for, and status 1;
# the banner needs no window.
status=0
env -u WAYLAND_DISPLAY DISPLAY=:1023 ASAN_OPTIONS=detect_leaks=0 "$KARVOSEL" --data KARVOSEL.DAT \
  >nodisplay.out 2>nodisplay.err || status=$?
[ "$status" -eq 1 ] || fail "without a display the status is $status"
grep -qxF "karvosel: no display to open a window on: DISPLAY=:1023 does not answer (without a display, --headless runs the game)" \
  nodisplay.err || fail "without a display it says: $(cat nodisplay.err)"
# The banner needs no data file either, as in the DOS game: it is printed
# before anything is loaded, from a folder without one.
mkdir -p nodata
status=0
(cd nodata && env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME="$WORK_DIR/nodata/home" \
  "$KARVOSEL" v >../banner.out 2>../banner.err) || status=$?
[ "$status" -eq 0 ] || fail "the banner ends with status $status: $(cat banner.err)"
[ "$(cat banner.out)" = "Karvosel, v1.01 by Ostrevane's Pellion" ] || fail "banner: $(cat banner.out)"
[ ! -e nodata/home ] || fail "the banner made a player's copy"

start_x
export XDG_PICTURES_DIR="$WORK_DIR/pictures"
start_game --scale 2 --data KARVOSEL.DAT
to_title_menu

# Stars move behind the menu while the window has the focus...
capture a.ppm
changes_from a.ppm b.ppm || fail "the menu does not move"
# ...and stand still without it: the game is frozen, under the window's
# "PAUSED" label (its grey rim, a colour no 6-bit colour gives).
RIM=808080
"$X11_WINDOW" unfocus
title_is "Karvosel - paused"
wait_colour $RIM 100 "unfocused, the PAUSED label"
cp wait.ppm c.ppm
sleep 0.7
capture d.ppm
cmp -s c.ppm d.ppm || fail "the game went on without the focus"
"$X11_WINDOW" focus "$WID"
title_is "Karvosel"
wait_count $RIM -eq 0 "focused again, the PAUSED label stayed"
changes_from wait.ppm e.ppm || fail "the game did not resume with the focus"

# P pauses with the focus kept: nothing moves, the title says so, and the
# window's "PAUSED: P to go on" label is over the picture, as wide as its 18
# letters of 16 window pixels at --scale 2 and its two 6-pixel margins; P
# again goes on and the label is gone.
xdotool key p
title_is "Karvosel - paused"
wait_colour $RIM 100 "paused, the PAUSED label"
cp wait.ppm p1.ppm
sleep 0.7
capture p2.ppm
cmp -s p1.ppm p2.ppm || fail "the game went on while paused"
[ "$("$WINDOW_PROBE" count p1.ppm $RIM 0 0 639 479)" -gt 100 ] || fail "no PAUSED label"
label=$("$WINDOW_PROBE" bounds p1.ppm 0 0 639 479 $RIM)
[ "$(echo "$label" | cut -d' ' -f3)" -eq $((18 * 16 + 2 * 6)) ] || fail "the PAUSED label's rim is $label, not as wide as \"PAUSED: P to go on\""
xdotool key p
title_is "Karvosel"
wait_count $RIM -eq 0 "after P, the PAUSED label stayed"
changes_from wait.ppm p3.ppm || fail "the game did not go on after P"

# F12 saves the 320x200 picture into the pictures folder, named by the
# date and time, and says where, on standard error and in the title.
xdotool key F12
for _ in $(seq 100); do
  shot=$(ls "$XDG_PICTURES_DIR"/karvosel-*.png 2>/dev/null | head -n 1)
  [ -n "$shot" ] && grep -q "screenshot saved to $shot" game.err && break
  sleep 0.1
done
[ -n "$shot" ] || fail "F12 saved nothing in the pictures folder: $(cat game.err)"
case "$(basename "$shot")" in
  karvosel-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9].png) ;;
  *) fail "the screenshot is named $(basename "$shot")" ;;
esac
grep -q "screenshot saved to $shot" game.err || fail "F12 did not say where: $(cat game.err)"
[ "$(xdotool getwindowname "$WID")" = "Karvosel - screenshot saved to $shot" ] || fail "title: $(xdotool getwindowname "$WID")"
[ "$(/usr/bin/identify -format '%w %h' "$shot")" = "320 200" ] || fail "the screenshot is not 320x200"

# F11 goes to the full screen and Ctrl+minus makes the sound quieter, both
# remembered at the end.
xdotool key F11
xdotool key ctrl+minus ctrl+minus ctrl+equal
sleep 0.5

# The close button ends the game as quitting does, and the window goes at
# once: the player who closed it holds no last message to read.
"$X11_WINDOW" close "$WID"
! text_screen_within 100 || fail "the closed window held the message the game ends on"
wait_end
[ "$STATUS" -eq 0 ] || fail "closing gave status $STATUS"
[ "$(tail -n 1 game.out)" = "Thanks for playing! Karvosel, v1.01" ] || fail "closing message: $(tail -n 1 game.out)"
grep -qx "fullscreen = true" "$XDG_CONFIG_HOME/karvosel/karvosel.ini" ||
  fail "F11 was not remembered: $(cat "$XDG_CONFIG_HOME/karvosel/karvosel.ini" 2>&1)"
grep -qx "volume = 70" "$XDG_CONFIG_HOME/karvosel/karvosel.ini" ||
  fail "the volume was not remembered: $(cat "$XDG_CONFIG_HOME/karvosel/karvosel.ini" 2>&1)"
echo "PASS"
