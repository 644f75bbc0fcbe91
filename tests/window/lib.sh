# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by the window tests: a bare X server, the game in its window, and
# looks at the window. Each test sources this after setting -eu.
#
# The tests get their programs from the environment (CTest sets them):
#   KARVOSEL WINDOW_PROBE X11_WINDOW KARVOSEL_DAT_TOOL DATA_FILE WORK_DIR

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
# ImageMagick's own import and convert; other programs of those names may
# come first. xwd takes a window's pixels (x11-apps).
IMPORT=/usr/bin/import
[ -x "$IMPORT" ] || IMPORT=$(command -v import || true)
CONVERT=/usr/bin/convert
[ -x "$CONVERT" ] || CONVERT=$(command -v convert || true)
if [ -z "$IMPORT" ] || [ -z "$CONVERT" ] || ! command -v xwd >/dev/null; then
  echo "SKIP: ImageMagick's import and convert, or xwd, are not installed"
  exit 77
fi

# A run that stopped early may have left files locked against change.
if [ -d "$WORK_DIR" ]; then
  chattr -R -i "$WORK_DIR" 2>/dev/null || true
  chmod -R u+w "$WORK_DIR"
fi
rm -rf "$WORK_DIR"
mkdir -p "$WORK_DIR"
cp "$DATA_FILE" "$WORK_DIR/KARVOSEL.DAT"
cd "$WORK_DIR"
# The player's settings and copies stay in the test's own folder.
export XDG_CONFIG_HOME="$WORK_DIR/config" XDG_DATA_HOME="$WORK_DIR/data"

XVFB_PID=
GAME_PID=
WM_PID=
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in game.out game.err; do
    [ -s "$f" ] && { echo "--- $f"; tail -n 20 "$f"; }
  done
  exit 1
}

# Xvfb writes its display number and a newline once it takes clients: the
# tests wait for the whole line (display 10 and up is more than one byte),
# for as long as the server lives. The screen is 1024x768 unless $1 says. It
# never resets when its last client goes, so that a game started right after
# another finds it answering.
start_x() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset 3>display.txt 2>xvfb.err &
  XVFB_PID=$!
  until [ "$(tail -c 1 display.txt 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ]; do
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(tail -n 3 xvfb.err)"
    sleep 0.1
  done
  export DISPLAY=":$(tr -d '\n' <display.txt)"
}

# A window manager on the server: $1 = bare leaves it without one, openbox
# starts Debian's openbox and waits until it looks after windows.
start_desktop() {
  case $1 in
    bare) return 0 ;;
    openbox) ;;
    *) fail "no desktop named $1" ;;
  esac
  for tool in openbox xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  openbox --sm-disable >openbox.out 2>&1 &
  WM_PID=$!
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$WM_PID" 2>/dev/null || fail "openbox did not start: $(tail -n 3 openbox.out)"
    sleep 0.1
  done
}

# The window's place and size on the screen, as X Y W H.
geometry() {
  xwininfo -id "$WID" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }'
}

# The way the README measures and CI runs: software drawing, and SDL's
# disk driver recording the sound sample by sample. Leak checks are off:
# the X and D-Bus libraries keep memory to the end by design.
start_game() {
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK_DIR/sound.raw" \
    ASAN_OPTIONS=detect_leaks=0 \
    "$KARVOSEL" "$@" >game.out 2>game.err &
  GAME_PID=$!
  # The window comes when the game has started, however long that takes
  # on a loaded machine; a game that ends first opened none.
  WID=
  while [ -z "$WID" ]; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "no window: the game ended first"
    WID=$(xdotool search --onlyvisible --name '^Karvosel$' 2>/dev/null | head -n 1 || true)
    [ -n "$WID" ] || sleep 0.1
  done
}

# Whether the game ends within $1 tenths of a second.
ends_within() {
  for _ in $(seq "$1"); do
    kill -0 "$GAME_PID" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$GAME_PID" 2>/dev/null
}

# Waits for the game to end; sets STATUS.
wait_end() {
  ends_within 100 || fail "the game did not end"
  STATUS=0
  wait "$GAME_PID" || STATUS=$?
  GAME_PID=
}

# The window's content, as the player sees it.
# xwd fails on a window that has gone; ImageMagick's import would wait for
# a click to pick another.
capture() {
  xwd -silent -id "$WID" >capture.xwd && "$CONVERT" xwd:capture.xwd +set comment -depth 8 "ppm:$1"
}

# The window's title, and a wait until it is $1.
title() { xdotool getwindowname "$WID"; }
title_is() {
  for _ in $(seq 100); do
    [ "$(title)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the title stays $(title), not $1"
}

# Waits until the window differs from capture $1, which it leaves in $2; a
# game slowed by a loaded machine may take a while to draw its next change.
changes_from() {
  for _ in $(seq 60); do
    capture "$2"
    cmp -s "$1" "$2" || return 0
    sleep 0.25
  done
  return 1
}

# The window pixel at the middle of game pixel (x, y), for --scale 2 with
# the 4:3 picture (640x480: each game pixel 2 wide, 2.4 high).
at() { echo "$(($1 * 2 + 1)),$((($2 * 24 + 12) / 10))"; }
rows() { echo "$(($1 * 24 / 10))"; }

pixel() { "$WINDOW_PROBE" pixels "$1" "$(at "$2" "$3")"; }
# Pixels of colour $2 in the box of game pixels ($3,$4)-($5,$6).
count() { "$WINDOW_PROBE" count "$1" "$2" $(($3 * 2)) "$(rows "$4")" $(($5 * 2 + 1)) "$(rows $(($6 + 1)))"; }

# Our arrow's fill colour, which no colour of the 6-bit colour table gives.
ARROW=F4F4F4

# Waits until the window holds still (two captures alike) and shows more
# than black.
wait_still() {
  local what=$1 last= now
  for _ in $(seq 60); do
    capture still.ppm
    now=$(md5sum <still.ppm)
    if [ "$now" = "$last" ] && [ "$("$WINDOW_PROBE" count still.ppm 000000 0 0 639 479)" -lt 306000 ]; then
      return 0
    fi
    last=$now
    sleep 0.25
  done
  fail "$what never settled"
}

# Waits until the pixels of colour $1 in the window number $2 $3 (as test
# says it: -ge 50, -eq 0), or fails saying $4; the capture is left in
# wait.ppm.
wait_count() {
  local colour=$1 op=$2 n=$3 what=$4
  for _ in $(seq 60); do
    capture wait.ppm
    [ "$("$WINDOW_PROBE" count wait.ppm "$colour" 0 0 639 479)" "$op" "$n" ] && return 0
    sleep 0.25
  done
  fail "$what"
}

# Waits until there are at least $2 pixels of colour $1 in the window.
wait_colour() { wait_count "$1" -ge "$2" "$3: no $1 in the window"; }

# Whether the window shows, within about $1 tenths of a second, the text
# screen the game ends on: glyphs in the text mode's grey on black, and no
# other colour (at --scale 2: 640x480, a cell 8 wide and 19.2 high). The
# capture is left in $2 (text.ppm if not given), its cells as window_probe
# cells shows them in cells.txt.
TEXT_GREY=AAAAAA
text_screen_within() {
  local shot=${2:-text.ppm}
  for _ in $(seq "$1"); do
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    capture "$shot" 2>/dev/null || return 1
    if "$WINDOW_PROBE" cells "$shot" $TEXT_GREY 0 0 640 480 >cells.txt 2>/dev/null && grep -q '#' cells.txt; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Whether, within $1 looks, the box X0 Y0 X1 Y1 ($2 to $5) of the window
# grows darker than in still.ppm, the capture wait_still left.
darkens() {
  local tries=$1 before _
  shift
  before=$("$WINDOW_PROBE" light still.ppm "$@")
  for _ in $(seq "$tries"); do
    capture dark.ppm
    [ "$("$WINDOW_PROBE" light dark.ppm "$@")" -lt "$before" ] && return 0
    sleep 0.1
  done
  return 1
}

# Clicks through the intro to the title menu, and waits for its arrow. The
# game looks at the button only once the intro has faded in, and on a loaded
# machine it can stand still mid-fade long enough for the window to look
# settled: a click made then is over before the game looks. So the button
# is held until the intro grows darker, which only the click begins, and let
# go long before the menu (over High scores) looks at it.
to_title_menu() {
  local taken=
  wait_still "the intro"
  xdotool mousedown 1
  darkens 300 0 0 9999 9999 && taken=1
  xdotool mouseup 1
  [ -n "$taken" ] || fail "the intro never took the click"
  wait_colour "$ARROW" 50 "the title menu"
}

# Clicks through the level start that wait_still has just seen: its box goes
# as the game takes the click. A click the game missed, still fading the box
# in on a loaded machine, is made again; one it took never is, for in play a
# click fires.
click_level_start() {
  local _
  for _ in 1 2 3 4 5 6; do
    xdotool click 1
    darkens 30 $((129 * 2)) "$(rows 93)" $((191 * 2 + 1)) "$(rows 108)" && return 0
  done
  fail "the level start never took the click"
}

# Moves the arrow from where the menu puts it up onto Play: 18 game pixels,
# 2.4 window pixels each.
arrow_onto_play() {
  xdotool mousemove_relative -- 0 -44
  sleep 0.4
}

# The data file's table holds only scores below nothing, so that any game
# gets in.
scores_below_nothing() {
  "$KARVOSEL_DAT_TOOL" extract KARVOSEL.DAT parts >/dev/null
  awk '/^#/ { print; next } { print $1, -500 * NR, $3 }' parts/scores.txt >scores.txt
  mv scores.txt parts/scores.txt
  "$KARVOSEL_DAT_TOOL" build parts KARVOSEL.DAT >/dev/null
}

# Esc ends the game, which leaves its last message on the text screen in
# the window until a key. If a rock has just taken the ship, the level-start
# box waits for a click first and the Esc waits in the keyboard buffer, as
# it did on the PC.
end_with_esc() {
  xdotool key Escape
  for _ in 1 2 3; do
    text_screen_within 30 && break
    xdotool click 1
  done
  xdotool key space
  wait_end
}
