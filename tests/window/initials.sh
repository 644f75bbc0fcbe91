#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The pause letter in a real window: in play a p pauses (the title says so)
# and Pause goes on; on the high-score entry, where the game waits for keys
# alone, p is typed, so "pPp" are the initials saved, and the Pause key
# still pauses there.
set -eu
. "$(dirname "$0")/lib.sh"

scores_below_nothing

paused() { xdotool getwindowname "$WID" | grep -q ' - paused$'; }
# Waits until the title says paused, or (with !) that it does not.
title_turns() {
  for _ in $(seq 40); do
    if [ "$1" = paused ]; then paused && return 0; else paused || return 0; fi
    sleep 0.05
  done
  return 1
}

start_x
start_game --scale 2 --data KARVOSEL.DAT
to_title_menu
arrow_onto_play
# The left button held on Play goes through each level start and fires
# from a ship that never moves, until the last ship is lost. Now and then a
# p: while it pauses, the game is still in play (or between its screens),
# and Pause goes on; the first p that does not pause is the first initial.
xdotool mousedown 1
in_play=
typed=
for _ in $(seq 150); do
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its high-score entry"
  xdotool type p
  if title_turns paused; then
    in_play=1
    xdotool key Pause
    title_turns running || fail "Pause did not go on"
    # A freeze lets go of the button the game held.
    xdotool mouseup 1 mousedown 1
  else
    typed=1
    break
  fi
  sleep 0.8
done
xdotool mouseup 1
[ -n "$in_play" ] || fail "p never paused the game in play"
[ -n "$typed" ] || fail "p was never typed: it paused the high-score entry too, or the game never got there"

# The entry has one initial; the Pause key pauses it and goes on.
xdotool key Pause
title_turns paused || fail "Pause does not pause the high-score entry"
xdotool key Pause
title_turns running || fail "Pause does not go on at the high-score entry"
xdotool type P
sleep 0.2
xdotool type p
# The saved table, then the title menu, which the window's close ends.
for _ in $(seq 50); do
  rm -rf saved
  "$KARVOSEL_DAT_TOOL" extract KARVOSEL.DAT saved >/dev/null 2>&1 && grep -q '^pPp ' saved/scores.txt && break
  sleep 0.1
done
grep -q '^pPp ' saved/scores.txt || fail "the saved initials: $(grep -v '^#' saved/scores.txt 2>&1 | head -n 3)"
! paused || fail "the entry paused on its own"
"$X11_WINDOW" close "$WID"
wait_end
[ "$STATUS" -eq 0 ] || fail "closing gave status $STATUS"
echo "PASS"
