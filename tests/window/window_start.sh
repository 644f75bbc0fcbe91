#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# A data file the game cannot play from ends the program before any window
# is shown: the game's own message, a second line naming the file and the
# reason, status 1. A data file it cannot write is said at start, and the
# game plays; one that cannot be written when the high-score entry saves
# ends the game with its message and the same second line. Without a
# display the window says so, and the file is not blamed for it.
set -eu
. "$(dirname "$0")/lib.sh"
start_x

# Runs the game on data file $1 and checks that no window was ever shown,
# the status is 1 and standard error holds exactly the two lines $2 and $3.
refused() {
  ASAN_OPTIONS=detect_leaks=0 "$X11_WINDOW" first-picture - "$KARVOSEL" --data "$1" >probe.txt 2>refused.err
  [ "$(sed -n 2p probe.txt)" = "-1.0 -1" ] || fail "$1: a window was shown ($(cat probe.txt))"
  [ "$(sed -n 3p probe.txt)" = "exit 1" ] || fail "$1: $(sed -n 3p probe.txt), not exit 1"
  printf '%s\n%s\n' "$2" "$3" >expected.err
  cmp -s expected.err refused.err || fail "$1 said: $(cat refused.err)"
}

refused nothing.dat "Failed to open RLEDAT file!" "nothing.dat: No such file or directory"
mkdir -p folder.dat
refused folder.dat "Failed to open RLEDAT file!" "folder.dat: it is a directory, not a regular file"
head -c 5000 KARVOSEL.DAT >cut.dat
refused cut.dat "Damaged RLEDAT file: entry 0 lies past the end!" "cut.dat: entry 0 lies past the end"

# Read-only: one warning, and the window plays (root writes a read-only
# file, so there it must be immutable).
cp KARVOSEL.DAT locked.dat
chmod a-w locked.dat
if [ "$(id -u)" -eq 0 ]; then
  chattr +i locked.dat 2>/dev/null || { echo "SKIP: root, and no immutable files here"; exit 77; }
  trap 'chattr -i "$WORK_DIR/locked.dat" 2>/dev/null; cleanup' EXIT
  reason="Operation not permitted"
else
  reason="Permission denied"
fi
warning="karvosel: high scores will not be saved: locked.dat: $reason"

# No display: the warning, then why no window opened, and nothing after.
mkdir -p runtime
chmod 700 runtime
status=0
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$WORK_DIR/runtime" ASAN_OPTIONS=detect_leaks=0 \
  "$KARVOSEL" --data locked.dat >nodisplay.out 2>nodisplay.err || status=$?
[ "$status" -eq 1 ] || fail "read-only without a display: status $status"
printf '%s\n%s\n' "$warning" \
  "karvosel: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set (without a display, --headless runs the game)" >expected.err
cmp -s expected.err nodisplay.err || fail "read-only without a display said: $(cat nodisplay.err)"

start_game --scale 2 --data locked.dat
wait_still "the intro"
[ "$(grep -c '^karvosel:' game.err)" -eq 1 ] && grep -qx "$warning" game.err ||
  fail "read-only data file: $(cat game.err)"
"$X11_WINDOW" close "$WID"
wait_end
[ "$STATUS" -eq 0 ] || fail "closing gave status $STATUS"

# Writable at start, then no longer: a game played to its end fails to
# save at the high-score entry, with the game's message and the same second
# line. The left button held on Play goes through each level start and
# fires from a ship that never moves, until the last ship is lost; a key
# now and then is dropped by play, taken as initials by the entry and at
# last closes the message the game ends on.
# The table holds only scores below nothing, so that any game gets in.
"$KARVOSEL_DAT_TOOL" extract KARVOSEL.DAT parts >/dev/null
awk '/^#/ { print; next } { print $1, -500 * NR, $3 }' parts/scores.txt >scores.txt
mv scores.txt parts/scores.txt
mkdir -p late
"$KARVOSEL_DAT_TOOL" build parts late/KARVOSEL.DAT >/dev/null
start_game --scale 2 --data late/KARVOSEL.DAT
wait_still "the intro"
! grep -q "^karvosel:" game.err || fail "a writable data file: $(cat game.err)"
chmod a-w late/KARVOSEL.DAT late
if [ "$(id -u)" -eq 0 ]; then
  chattr +i late/KARVOSEL.DAT || fail "no immutable file, though there was one before"
  trap 'chattr -i "$WORK_DIR/locked.dat" "$WORK_DIR/late/KARVOSEL.DAT" 2>/dev/null; cleanup' EXIT
fi
xdotool click 1
wait_colour "$ARROW" 50 "the title menu"
arrow_onto_play
xdotool mousedown 1
ended=
for _ in $(seq 240); do
  kill -0 "$GAME_PID" 2>/dev/null || { ended=1; break; }
  xdotool type A
  sleep 0.5
done
xdotool mouseup 1
[ -n "$ended" ] || fail "the game did not reach its end"
wait_end
[ "$STATUS" -eq 1 ] || fail "a failed save gave status $STATUS"
# The game's message, then the file and the reason its save met, and
# nothing else (but SDL's own notes that the sound goes to a file).
printf '%s\n%s\n' "High scores failed to write!" "late/KARVOSEL.DAT: $reason" >expected.err
grep -v -e '^CRITICAL: You are using the SDL disk i/o audio driver!$' -e '^CRITICAL:  Writing to file \[' game.err >late.err || true
cmp -s expected.err late.err || fail "a failed save said: $(cat game.err)"
echo "PASS"
