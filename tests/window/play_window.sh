#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The game in a real window, played with real mouse and key events: click
# through the intro, light Play in the title menu and choose it, see the
# level-start box, start the level, fire, leave with Esc and close the
# last message with a key. The shot's nine tones must come out of the sound
# at their pitches and lengths.
set -eu
. "$(dirname "$0")/lib.sh"

# The colour the box outline must show: entry 20 of the game's palette.
"$KARVOSEL_DAT_TOOL" extract KARVOSEL.DAT parts >/dev/null
OUTLINE=$(awk 'NR == 21 { printf "%02X%02X%02X", int(($1 * 255 + 31) / 63), int(($2 * 255 + 31) / 63), int(($3 * 255 + 31) / 63) }' parts/palette.txt)

start_x
start_game --scale 2 --data KARVOSEL.DAT

# The title menu shows the driver's cursor, drawn by the window: at the
# middle of the screen (160, 100), over the High scores item.
to_title_menu
sleep 0.3
capture menu1.ppm
[ "$(pixel menu1.ppm 161 103)" = "$ARROW" ] || fail "the arrow is not at (160, 100)"
[ "$(count menu1.ppm 00FFFF 93 96 226 109)" -gt 0 ] || fail "High scores is not lit under the cursor"
[ "$(count menu1.ppm 00FFFF 93 76 226 89)" -eq 0 ] || fail "Play is lit without the cursor on it"

# The cursor moves with the hand onto Play, which lights.
arrow_onto_play
capture menu2.ppm
[ "$(pixel menu2.ppm 161 85)" = "$ARROW" ] || fail "the arrow did not follow the hand to (160, 82)"
[ "$(count menu2.ppm 00FFFF 93 76 226 89)" -gt 0 ] || fail "Play is not lit under the cursor"
[ "$(count menu2.ppm 00FFFF 93 96 226 109)" -eq 0 ] || fail "High scores stays lit"

xdotool click 1
wait_still "the level start"
capture level.ppm
for corner in "129 93" "191 93" "129 107" "191 107" "160 93" "160 107"; do
  # shellcheck disable=SC2086
  got=$(pixel level.ppm $corner)
  [ "$got" = "$OUTLINE" ] || fail "level-start box at ($corner) shows $got, not the outline colour $OUTLINE"
done
[ "$(pixel level.ppm 60 150)" = 000000 ] || fail "the level-start screen is not black around the box"
[ "$(count level.ppm "$ARROW" 0 0 319 199)" -eq 0 ] || fail "the cursor still shows after the menu"

# The click that starts the level is still held in the first frames of
# play and fires; move the ship and fire once more.
click_level_start
sleep 0.5
xdotool mousemove_relative -- 40 0
sleep 0.3
xdotool click 1
sleep 1
capture play.ppm
# Esc ends the game in the next frame of play.
end_with_esc

[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$(tail -n 1 game.out)" = "Thanks for playing! Karvosel, v1.01" ] || fail "closing message: $(tail -n 1 game.out)"
"$WINDOW_PROBE" shot sound.raw 48000 || {
  "$WINDOW_PROBE" tones sound.raw 48000 | head -n 30
  fail "the shot's tones are not in the recorded sound"
}
echo "PASS"
