#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The frame log that scripts/bench-window.sh reads: one that cannot be
# written stops the game before it plays, with the reason; otherwise,
# written as the window closes, it holds every retrace from power-on in
# order under its header, three numbers a line.
set -eu
. "$(dirname "$0")/lib.sh"

start_x
KARVOSEL_FRAME_LOG="$WORK_DIR/missing/frames.txt" ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy \
  "$KARVOSEL" --data KARVOSEL.DAT >unwritable.out 2>unwritable.err &
GAME_PID=$!
wait_end
[ "$STATUS" -eq 1 ] || fail "an unwritable frame log gives status $STATUS"
grep -q "cannot write the frame log $WORK_DIR/missing/frames.txt: " unwritable.err ||
  fail "an unwritable frame log says: $(cat unwritable.err)"

export KARVOSEL_FRAME_LOG="$WORK_DIR/frames.txt"
start_game --scale 2 --data KARVOSEL.DAT
wait_still "the intro"
"$X11_WINDOW" close "$WID"
wait_end
[ "$STATUS" -eq 0 ] || fail "closing gave status $STATUS"
[ -f frames.txt ] || fail "no frame log"
[ "$(head -n 1 frames.txt)" = "# frame at_us late_us" ] || fail "the log begins: $(head -n 1 frames.txt)"
awk 'NR > 1 {
       if (NF != 3 || $1 != NR - 2 || $2 !~ /^[0-9]+$/ || $3 !~ /^-?[0-9]+$/ || $2 < at) { print "line " NR ": " $0; exit 1 }
       at = $2
     }
     END { if (NR < 2) { print "no retraces"; exit 1 } }' frames.txt >frames.bad || fail "the frame log: $(cat frames.bad)"
echo "PASS"
