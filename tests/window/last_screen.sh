#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The text screen the game ends on stays in the window until the player has
# read it, as it stayed on the PC's screen: the message at the top left in
# the ROM's glyphs, grey on black, and the cursor's next line empty. After
# Esc a key closes it; after an error (the data file gone while the game
# is on) it closes by itself.
set -eu
. "$(dirname "$0")/lib.sh"

# The cells of a line of text as window_probe cells shows them.
cells_of() { printf '%s\n' "$1" | sed 's/ *$//; s/[^ ]/#/g; s/ /./g'; }

# Waits for the text screen, then checks that its lines ($2, $3, ...) are
# where the PC's text mode puts them and nothing else is; the screenshot
# is left in $1.
expect_text() {
  local file=$1 what
  shift
  text_screen_within 600 "$file" || fail "no text screen after the game's end"
  : >expected.txt
  for what in "$@"; do cells_of "$what" >>expected.txt; done
  while [ "$(wc -l <expected.txt)" -lt 25 ]; do echo >>expected.txt; done
  cmp -s expected.txt cells.txt || {
    diff expected.txt cells.txt | head -n 10
    fail "the text screen in $file is not $*"
  }
}

start_x

# Esc typed at the level start ends the game in its first frame of play.
start_game --scale 2 --data KARVOSEL.DAT
to_title_menu
arrow_onto_play
xdotool click 1
wait_still "the level start"
xdotool key Escape
click_level_start
expect_text esc.ppm "Thanks for playing! Karvosel, v1.01"
[ "$(tail -n 1 game.out)" = "Thanks for playing! Karvosel, v1.01" ] || fail "after Esc: $(cat game.out)"
# The message holds while nothing comes; a key closes the window.
sleep 1
capture esc2.ppm
cmp -s esc.ppm esc2.ppm || fail "the text screen changed"
xdotool key space
wait_end
[ "$STATUS" -eq 0 ] || fail "after Esc the status is $STATUS"

# The data file gone while the title menu shows: Play loads the level's
# pictures from it. The game's message and the line naming the file are
# on standard error and on the screen; with no key the window goes by
# itself.
start_game --scale 2 --data KARVOSEL.DAT
to_title_menu
rm KARVOSEL.DAT
arrow_onto_play
xdotool click 1
expect_text error.ppm "Failed to open RLEDAT file!" "KARVOSEL.DAT: No such file or directory"
ended=
for _ in $(seq 600); do
  kill -0 "$GAME_PID" 2>/dev/null || { ended=1; break; }
  sleep 0.1
done
[ -n "$ended" ] || fail "the text screen did not close by itself"
wait_end
[ "$STATUS" -eq 1 ] || fail "after the error the status is $STATUS"
grep -v -e '^CRITICAL: ' game.err >error.err || true
printf '%s\n' "Failed to open RLEDAT file!" "KARVOSEL.DAT: No such file or directory" >expected.err
cmp -s expected.err error.err || fail "after the error standard error says: $(cat game.err)"
echo "PASS"
