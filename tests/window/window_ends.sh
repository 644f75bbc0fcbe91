#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The window's other ways: no display at all, the version banner without a
# window, freezing while the focus is away, F12, F11 remembered, and the
# close button.
set -eu
. "$(dirname "$0")/lib.sh"

# No display: a clear message and status 1; the banner needs no window.
status=0
env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 "$KARVOSEL" --data KARVOSEL.DAT >nodisplay.out 2>nodisplay.err || status=$?
[ "$status" -eq 1 ] || fail "without a display the status is $status"
grep -q "display" nodisplay.err || fail "without a display it says: $(cat nodisplay.err)"
status=0
env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 "$KARVOSEL" v >banner.out 2>banner.err || status=$?
[ "$status" -eq 0 ] || fail "the banner ends with status $status"
[ "$(cat banner.out)" = "Karvosel, v1.01 by Ostrevane's Pellion" ] || fail "banner: $(cat banner.out)"

start_x
start_game --scale 2 --data KARVOSEL.DAT
wait_still "the intro"
xdotool click 1
wait_colour "$ARROW" 50 "the title menu"

# Stars move behind the menu while the window has the focus...
capture a.ppm
sleep 0.5
capture b.ppm
cmp -s a.ppm b.ppm && fail "the menu does not move"
# ...and stand still without it: the game is frozen.
"$X11_WINDOW" unfocus
sleep 0.3
capture c.ppm
sleep 0.7
capture d.ppm
cmp -s c.ppm d.ppm || fail "the game went on without the focus"
"$X11_WINDOW" focus "$WID"
sleep 0.5
capture e.ppm
cmp -s d.ppm e.ppm && fail "the game did not resume with the focus"

# F12 saves the 320x200 picture and says where.
xdotool key F12
sleep 0.5
shot="$WORK_DIR/karvosel-0001.png"
grep -q "screenshot saved to $shot" game.err || fail "F12 did not say where: $(cat game.err)"
[ "$(/usr/bin/identify -format '%w %h' "$shot")" = "320 200" ] || fail "the screenshot is not 320x200"

# F11 goes to the full screen and Ctrl+minus makes the sound quieter, both
# remembered at the end.
xdotool key F11
xdotool key ctrl+minus ctrl+minus ctrl+equal
sleep 0.5

# The close button ends the game as quitting does.
"$X11_WINDOW" close "$WID"
wait_end
[ "$STATUS" -eq 0 ] || fail "closing gave status $STATUS"
[ "$(tail -n 1 game.out)" = "Thanks for playing! Karvosel, v1.01" ] || fail "closing message: $(tail -n 1 game.out)"
grep -qx "fullscreen = true" "$XDG_CONFIG_HOME/karvosel/karvosel.ini" ||
  fail "F11 was not remembered: $(cat "$XDG_CONFIG_HOME/karvosel/karvosel.ini" 2>&1)"
grep -qx "volume = 70" "$XDG_CONFIG_HOME/karvosel/karvosel.ini" ||
  fail "the volume was not remembered: $(cat "$XDG_CONFIG_HOME/karvosel/karvosel.ini" 2>&1)"
echo "PASS"
