#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# A data file the game cannot play from ends the program before any window
# is shown: the game's own message, a second line naming the file and the
# reason, status 1. A data file it cannot write is said at start, and the
# game plays.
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
start_game --scale 2 --data locked.dat
wait_still "the intro"
[ "$(grep -c '^karvosel:' game.err)" -eq 1 ] &&
  grep -qx "karvosel: high scores will not be saved: locked.dat: $reason" game.err ||
  fail "read-only data file: $(cat game.err)"
"$X11_WINDOW" close "$WID"
wait_end
[ "$STATUS" -eq 0 ] || fail "closing gave status $STATUS"
echo "PASS"
