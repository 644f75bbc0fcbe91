#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Measures the game in its window the way the README quotes it: on a bare X
# server (Xvfb) with SDL's software renderer, the game is clicked into play
# and played for a while (the mouse moving, the gun firing), and the script
# reports the CPU time used per second of play and how evenly the frames
# come (from the window's own log of the real moment of every retrace).
#
#   scripts/bench-window.sh [PROGRAM [SECONDS]]
#
# PROGRAM defaults to build/default/src/karvosel, with the data file of its
# build (KARVOSEL.DAT beside src/); SECONDS of play default to 20. Needs
# Xvfb and xdotool. An optimised build gives the figures worth quoting.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/default/src/karvosel}
seconds=${2:-20}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
data=$(cd "$(dirname "$program")/.." && pwd)/KARVOSEL.DAT
[ -f "$data" ] || { echo "no data file at $data" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$data" "$work/KARVOSEL.DAT"
cd "$work"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display.txt 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
export DISPLAY=":$(cat display.txt)"

SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS=detect_leaks=0 KARVOSEL_FRAME_LOG="$work/frames.txt" \
  "$program" d --scale 3 --data KARVOSEL.DAT >game.out 2>game.err &
game=$!
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Karvosel$' >/dev/null 2>&1 && break
  sleep 0.1
done

# Mode d: a lost ship costs no life, so the game never ends by losing; a
# lost ship still shows its explosion and the level start, as in play.
# Intro, title menu (the cursor starts on High scores; 18 game pixels up is
# Play: 65 window pixels at scale 3, 3.6 a row), level start.
sleep 3
xdotool click 1
sleep 4
xdotool mousemove_relative -- 0 -65
sleep 0.5
xdotool click 1
sleep 4.5
xdotool click 1
sleep 1

cpu() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
ticks=$(getconf CLK_TCK)
start_cpu=$(cpu)
start=$(date +%s.%N)
i=0
while [ "$i" -lt "$((seconds * 10))" ]; do
  # Sway left and right, fire every second; a click also gets a level
  # start (after a lost ship) out of the way.
  if [ $((i / 20 % 2)) -eq 0 ]; then xdotool mousemove_relative -- 6 0; else xdotool mousemove_relative -- -6 0; fi
  [ $((i % 10)) -eq 0 ] && xdotool click 1
  sleep 0.1
  i=$((i + 1))
done
end=$(date +%s.%N)
end_cpu=$(cpu)

# Esc ends the game (after a click, if a level start is waiting); closing
# the window would as well.
xdotool key Escape
for _ in 1 2 3; do
  sleep 2
  kill -0 "$game" 2>/dev/null || break
  xdotool click 1
done
kill -0 "$game" 2>/dev/null && kill "$game"
wait "$game" || true
game=

# The log's times count from the program's start. The Esc came right after
# the measured span, so the span is found counting back from the log's end.
awk -v cpu0="$start_cpu" -v cpu1="$end_cpu" -v tck="$ticks" -v secs="$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" '
  BEGIN { ideal = 14368000 / 1007 / 1000 }
  /^#/ { next }
  { f[NR] = $1; at[NR] = $2; late[NR] = $3; last = NR }
  END {
    # Leave out the last half second, the Esc and the end.
    endat = at[last] - 500000
    startat = endat - secs * 1e6
    n = 0
    for (i = 1; i <= last; i++) {
      if (at[i] < startat || at[i] > endat) continue
      n++
      if (n > 1) {
        d = (at[i] - pa) / 1000 - ideal * (f[i] - pf)
        dev += d * d; gaps++
        if (d < 0) d = -d
        if (d > maxd) maxd = d
      } else { fa = at[i]; ff = f[i] }
      pa = at[i]; pf = f[i]
      sl += late[i] / 1000
      if (late[i] / 1000 > ml) ml = late[i] / 1000
    }
    printf "played %.1f s: %d retraces, %.3f a second (the VGA: 70.086)\n", secs, n, n / secs
    printf "CPU: %.1f %% of one core, %.1f ms per second of play\n", 100 * (cpu1 - cpu0) / tck / secs, 1000 * (cpu1 - cpu0) / tck / secs
    printf "frame interval: jitter %.3f ms rms, %.3f ms at most (ideal %.3f ms)\n", sqrt(dev / gaps), maxd, ideal
    printf "retrace after its due moment: %.3f ms on average, %.3f ms at most\n", sl / n, ml
    for (i = 1; i <= last; i++) if (at[i] >= startat && at[i] <= endat) print late[i] / 1000 > "late.txt"
    printf "drift over the span: %.3f ms\n", (pa - fa) / 1000 - ideal * (pf - ff)
  }' frames.txt
sort -n late.txt | awk '{ v[NR] = $1 } END { printf "99 %% of retraces within %.3f ms of their due moment\n", v[int(NR * 0.99)] }'
