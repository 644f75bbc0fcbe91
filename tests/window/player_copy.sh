#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The player's own copy of an installed data file: made only once the game
# really plays (not for the banner, --help or a window that cannot open),
# kept while the installed art is the same, and made afresh with the
# player's high scores when it changes; where none can be made, the
# installed file plays.
set -eu
. "$(dirname "$0")/lib.sh"

# An installation of the game of its own, laid out as this build installs
# (STAGE_GAME_DIR, STAGE_DATA_DIR): the program finds its data file from
# where it sits.
stage="$WORK_DIR/stage"
mkdir -p "$stage/$STAGE_GAME_DIR" "$stage/$STAGE_DATA_DIR" "$WORK_DIR/elsewhere"
cp "$KARVOSEL" "$stage/$STAGE_GAME_DIR/karvosel"
installed="$stage/$STAGE_DATA_DIR/KARVOSEL.DAT"
cp "$DATA_FILE" "$installed"
KARVOSEL="$stage/$STAGE_GAME_DIR/karvosel"
copy="$XDG_DATA_HOME/karvosel/KARVOSEL.DAT"
cd "$WORK_DIR/elsewhere"

ASAN_OPTIONS=detect_leaks=0 "$KARVOSEL" v >banner.out
ASAN_OPTIONS=detect_leaks=0 "$KARVOSEL" --help >help.out
# The help fits 80 columns, breaking its long lines where they had spaces.
tr '\n' ' ' <help.out | grep -qF "Data file: $copy (your own copy, following $installed)" ||
  fail "help says: $(grep -A3 '^Data file:' help.out | tr '\n' ' ')"
env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 "$KARVOSEL" >nodisplay.out 2>&1 || true
[ ! -e "$copy" ] || fail "a copy was made before the game played"

# Opens the window, then closes it.
play_once() {
  start_game --scale 2
  "$X11_WINDOW" close "$WID"
  wait_end
  [ "$STATUS" -eq 0 ] || fail "the game ended with status $STATUS"
}

start_x
play_once
cmp -s "$copy" "$installed" || fail "the first run made no copy of the installed file"
grep -q "made your own copy of the game data, $copy" game.err || fail "first run said: $(cat game.err)"

# The player's scores, in the table at the end of the copy.
size=$(stat -c %s "$copy")
printf 'PLAYER SCORES %066d' 0 | dd of="$copy" bs=1 seek=$((size - 80)) conv=notrunc status=none
cp "$copy" mine.dat
play_once
cmp -s "$copy" mine.dat || fail "the same art changed the copy"
grep -q "karvosel:" game.err && fail "the same art said: $(cat game.err)"

# An upgrade: new art (the header's first byte, which the game never reads).
printf 'X' | dd of="$installed" bs=1 seek=0 conv=notrunc status=none
play_once
grep -q "your copy $copy follows it, with your high scores" game.err || fail "the upgrade said: $(cat game.err)"
[ "$(head -c $((size - 80)) "$copy" | md5sum)" = "$(head -c $((size - 80)) "$installed" | md5sum)" ] ||
  fail "the copy's art is not the new art"
[ "$(tail -c 80 "$copy")" = "$(tail -c 80 mine.dat)" ] || fail "the player's scores were lost"
ls "$XDG_DATA_HOME/karvosel" | grep -qvx KARVOSEL.DAT && fail "left behind: $(ls "$XDG_DATA_HOME/karvosel")"

# A data home that cannot hold the copy: the installed file plays, and the
# player is told the scores will not be kept.
: >"$WORK_DIR/not-a-folder"
XDG_DATA_HOME="$WORK_DIR/not-a-folder" play_once
grep -q "high scores will not be kept" game.err || fail "an unwritable data home said: $(cat game.err)"
# A link to nothing where the copy goes: the data home passes the look, no
# copy can be made, and the installed file plays, saying so.
mkdir -p "$WORK_DIR/dangling/karvosel"
ln -s gone.dat "$WORK_DIR/dangling/karvosel/KARVOSEL.DAT"
XDG_DATA_HOME="$WORK_DIR/dangling" play_once
grep -q "playing the installed $installed, and high scores will not be kept" game.err ||
  fail "a copy that cannot be made said: $(cat game.err)"
[ ! -e "$WORK_DIR/dangling/karvosel/KARVOSEL.DAT" ] || fail "something was made through the link"
echo "PASS"
