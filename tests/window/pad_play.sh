#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# A whole game in the window with nothing but a gamepad (window_pad drives
# SDL's virtual pads from inside the program): title, menu, steering, fire,
# shield, pause, the pad pulled out and another plugged in, the high-score
# entry typed with the letter picker, and Back held to end the second game.
# The picker shows over the picture in the window's own colours, the
# initials it typed are the ones saved, and the game recorded replays in
# sync headless: the pad reached the game only through the PC's devices.
set -eu
. "$(dirname "$0")/lib.sh"

scores_below_nothing

cp KARVOSEL.DAT before.dat
GAME=$KARVOSEL
start_x
PAD_SHOT="$WORK_DIR/shot.done" KARVOSEL="$WINDOW_PAD" start_game --scale 2 --data KARVOSEL.DAT --record pad.demo

# The picker: the window's label box (dark grey, white letters) near the
# picture's top, over the entry's screen.
until grep -q '^picker up$' game.out; do
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its high-score entry"
  grep -q '^FAIL' game.out && fail "$(grep '^FAIL' game.out)"
  sleep 0.2
done
sleep 0.3
capture picker.ppm
"$CONVERT" picker.ppm picker.png
[ "$("$WINDOW_PROBE" count picker.ppm 202020 0 40 639 120)" -gt 2000 ] || fail "no picker's box at the picture's top"
[ "$("$WINDOW_PROBE" count picker.ppm FFFFFF 0 40 639 120)" -gt 100 ] || fail "no letters in the picker"
touch shot.done

ends_within 900 || fail "the game did not end"
STATUS=0
wait "$GAME_PID" || STATUS=$?
GAME_PID=
grep '^ok:\|^FAIL' game.out
[ "$STATUS" -eq 0 ] || fail "the pad's game ended with status $STATUS"
for step in "the stick moves the menu's arrow onto Play" "the stick steers the ship" "A fires" \
  "the right trigger fires" "B shields" "the left trigger shields" "Start pauses and goes on" \
  "the pad pulled out paused the game" "the pad plugged in goes on with Start" \
  "the pad plugged in mid-game steers with its d-pad" "the letter picker typed the initials" \
  "Back held ended the game"; do
  grep -qxF "ok: $step" game.out || fail "no \"$step\""
done
grep -q 'Thanks for playing!' game.out || fail "the game did not end as Esc ends it"
"$KARVOSEL_DAT_TOOL" extract KARVOSEL.DAT saved >/dev/null
grep -q '^CAB ' saved/scores.txt || fail "the saved initials: $(grep -v '^#' saved/scores.txt | head -n 3)"
# The replay plays the data file as the game found it.
mv before.dat KARVOSEL.DAT
"$GAME" --timedemo pad.demo --data KARVOSEL.DAT >replay.out 2>&1 || fail "the replay: $(tail -n 3 replay.out)"
grep -q ', in sync$' replay.out || fail "the replay: $(tail -n 3 replay.out)"
echo "PASS"
