#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# What the window costs a player, side by side with the emulator a player
# would otherwise run the game in: DOSBox running a small mode 13h program
# of ours (scripts/anchor-box.asm: a moving square, 60 stars redrawn every
# third frame, the keyboard polled, once a retrace) in its 640x400 window.
# Both run on one bare X server (Xvfb), in turn, ROUNDS times; the figures
# are the medians and their ratios (and, for CPU, the median of each
# round's own ratio):
#   CPU per second of steady running: the game idle in its title menu and
#   in play (the mouse swaying, the gun firing), DOSBox running the program;
#   peak memory (resident set);
#   time from start until a window is shown, and until it first shows the
#   program's picture (for the game the intro's first step of fading in,
#   for DOSBox the program's first frame, its yellow square).
# It also reports how evenly the game's frames come in play.
#
#   scripts/bench-window.sh [--install] [PROGRAM]
#
# PROGRAM defaults to build/default/src/karvosel, with the data file of its
# build and the x11_window helper of its tests. --install installs DOSBox
# and nasm with apt-get when missing; without them the game is measured
# alone. ROUNDS (3) and SECONDS_EACH (10) may be set in the environment, and
# KARVOSEL_ARGS adds options to the game's command line (say --renderer
# software). An optimised build gives the figures worth quoting.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
install=
if [ "${1:-}" = "--install" ]; then install=1; shift; fi
program=${1:-$root/build/default/src/karvosel}
rounds=${ROUNDS:-3}
seconds=${SECONDS_EACH:-10}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
build=$(cd "$(dirname "$program")/.." && pwd)
data=$build/KARVOSEL.DAT
probe=$build/tests/window/x11_window
[ -f "$data" ] || { echo "no data file at $data" >&2; exit 1; }
[ -x "$probe" ] || { echo "no x11_window helper at $probe (build the tests)" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
if [ -n "$install" ] && ! { command -v dosbox && command -v nasm; } >/dev/null; then
  apt-get install -y dosbox nasm >/dev/null
fi
anchor=
command -v dosbox >/dev/null && command -v nasm >/dev/null && anchor=1
[ -n "$anchor" ] || echo "DOSBox or nasm is not installed (--install brings them): the game alone" >&2

work=$(mktemp -d)
xvfb=
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display.txt 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
export DISPLAY=":$(cat display.txt)"
ticks=$(getconf CLK_TCK)

if [ -n "$anchor" ]; then
  # The program runs long enough for the measured span, then ends itself.
  nasm -f bin -DMAXFRAMES=$(((seconds + 8) * 70)) "$root/scripts/anchor-box.asm" -o BOX.COM
  mkdir -p home
  cat >dosbox.conf <<EOC
[sdl]
fullscreen=false
output=surface
[render]
scaler=normal2x
[cpu]
cycles=auto
[autoexec]
mount c $work
c:
BOX
exit
EOC
fi

cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
peak() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
# CPU per second (percent of one core) of process $1 over the next $2 s,
# while the command $3 runs every tenth of a second (given the count).
measure() {
  c0=$(cpu "$1")
  t0=$(date +%s.%N)
  i=0
  while [ "$i" -lt "$(($2 * 10))" ]; do
    [ -n "${3:-}" ] && $3 "$i"
    sleep 0.1
    i=$((i + 1))
  done
  c1=$(cpu "$1")
  t1=$(date +%s.%N)
  awk -v a="$c0" -v b="$c1" -v s0="$t0" -v s1="$t1" -v t="$ticks" 'BEGIN { printf "%.3f", 100 * (b - a) / t / (s1 - s0) }'
}
# Starts a program under the first-picture probe, $1 the colour that
# counts as its picture (- for anything but black), its messages into the
# file $2; sets pid and the line "shown lit" (ms) in first.txt once its
# window has shown it.
start() {
  colour=$1
  errors=$2
  shift 2
  "$probe" first-picture "$colour" "$@" >first.txt 2>"$errors" &
  for _ in $(seq 100); do [ -s first.txt ] && break; sleep 0.05; done
  pid=$(head -n 1 first.txt)
}
firsts() {
  for _ in $(seq 200); do [ "$(wc -l <first.txt)" -ge 2 ] && break; sleep 0.05; done
  sed -n 2p first.txt
}

sway() {
  if [ $(($1 / 20 % 2)) -eq 0 ]; then xdotool mousemove_relative -- 6 0; else xdotool mousemove_relative -- -6 0; fi
  [ $(($1 % 10)) -eq 0 ] && xdotool click 1
  return 0
}

game_round() {
  cp "$data" KARVOSEL.DAT
  rm -f frames.txt
  # shellcheck disable=SC2086 # the extra options are words
  SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 KARVOSEL_FRAME_LOG="$work/frames.txt" \
    start - game.err "$program" d --scale 2 --data KARVOSEL.DAT ${KARVOSEL_ARGS:-}
  set -- $(firsts)
  shown=$1 lit=$2
  if [ "$lit" = -1 ]; then
    echo "the game showed no picture ($(sed -n 3p first.txt)):" >&2
    cat game.err >&2
    exit 1
  fi
  # Mode d: a lost ship costs no life, so the game never ends by losing.
  # Intro, then the title menu, whose cursor starts on High scores.
  sleep 2
  xdotool click 1
  sleep 3
  idle=$(measure "$pid" "$seconds")
  # 18 game pixels up is Play: 43 window pixels at scale 2 (2.4 a row).
  xdotool mousemove_relative -- 0 -43
  sleep 0.3
  xdotool click 1
  sleep 4
  xdotool click 1
  sleep 1
  play=$(measure "$pid" "$seconds" sway)
  rss=$(peak "$pid")
  xdotool key Escape
  for _ in 1 2 3; do
    sleep 1
    kill -0 "$pid" 2>/dev/null || break
    xdotool click 1
  done
  kill "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
  pid=
  echo "$idle $play $rss $shown $lit" >>game.txt
  if [ ! -s frames.txt ]; then
    echo "the game wrote no frame log:" >&2
    cat game.err >&2
    exit 1
  fi
  # The span of play: from 1.5 s after the Esc's second back.
  cp frames.txt "frames-$round.txt"
}

anchor_round() {
  # The program's first frame: its yellow square (the DOS prompt before it
  # is not the program).
  HOME=$work/home SDL_AUDIODRIVER=dummy start FFFF55 /dev/null dosbox -conf dosbox.conf
  set -- $(firsts)
  shown=$1 lit=$2
  sleep 3
  run=$(measure "$pid" "$seconds")
  rss=$(peak "$pid")
  while kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
  pid=
  echo "$run $rss $shown $lit" >>anchor.txt
}

round=1
while [ "$round" -le "$rounds" ]; do
  game_round
  [ -n "$anchor" ] && anchor_round
  round=$((round + 1))
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { awk -v c="$2" '{ print $c }' "$1" | median; }
echo "rounds: $rounds, $seconds s each; the game at --scale 2 (640x480)${KARVOSEL_ARGS:+ with $KARVOSEL_ARGS}, DOSBox at 640x400"
g_idle=$(col game.txt 1) g_play=$(col game.txt 2) g_rss=$(col game.txt 3) g_shown=$(col game.txt 4) g_lit=$(col game.txt 5)
if [ -n "$anchor" ]; then
  a_run=$(col anchor.txt 1) a_rss=$(col anchor.txt 2) a_shown=$(col anchor.txt 3) a_lit=$(col anchor.txt 4)
  awk -v gi="$g_idle" -v gp="$g_play" -v gr="$g_rss" -v gs="$g_shown" -v gl="$g_lit" \
      -v ar="$a_run" -v am="$a_rss" -v as="$a_shown" -v al="$a_lit" 'BEGIN {
    printf "%-34s %10s %10s %8s\n", "figure (median)", "Karvosel", "DOSBox", "ratio"
    printf "%-34s %9.2f%% %9.2f%% %8.2f\n", "CPU per second, title menu idle", gi, ar, gi / ar
    printf "%-34s %9.2f%% %9.2f%% %8.2f\n", "CPU per second, in play", gp, ar, gp / ar
    printf "%-34s %7.1f MB %7.1f MB %8.2f\n", "peak memory (RSS)", gr / 1024, am / 1024, gr / am
    printf "%-34s %7.1f ms %7.1f ms %8.2f\n", "window shown after start", gs, as, gs / as
    printf "%-34s %7.1f ms %7.1f ms %8.2f\n", "first picture of the program", gl, al, gl / al
  }'
  # The machine's load drifts over a run: each round's game and DOSBox ran
  # one after the other, so the ratio within a round is the steadier one.
  paste -d ' ' game.txt anchor.txt >pairs.txt
  printf "the ratio within each round, median: title menu idle %.3f, in play %.3f\n" \
    "$(awk '{ print $1 / $6 }' pairs.txt | median)" "$(awk '{ print $2 / $6 }' pairs.txt | median)"
else
  printf "CPU per second: title menu %.2f %%, in play %.2f %%; peak RSS %.1f MB; window shown %.1f ms, first picture %.1f ms\n" \
    "$g_idle" "$g_play" "$(echo "$g_rss" | awk '{ print $1 / 1024 }')" "$g_shown" "$g_lit"
fi
echo "each round (game: idle% play% rss_kib shown_ms lit_ms; DOSBox: run% rss_kib shown_ms lit_ms):"
sed 's/^/  game   /' game.txt
[ -n "$anchor" ] && sed 's/^/  DOSBox /' anchor.txt

# Frame pacing in the last round's play: the retraces of the measured span
# (its end lies about 0.5 s before the log's end, at the Esc).
awk -v secs="$seconds" '
  BEGIN { ideal = 14368000 / 1007 / 1000 }
  /^#/ { next }
  { f[NR] = $1; at[NR] = $2; last = NR }
  END {
    endat = at[last] - 1500000; startat = endat - secs * 1e6; n = 0
    for (i = 1; i <= last; i++) {
      if (at[i] < startat || at[i] > endat) continue
      n++
      if (n > 1) { d = (at[i] - pa) / 1000 - ideal * (f[i] - pf); dev += d * d; gaps++ } else { fa = at[i]; ff = f[i] }
      pa = at[i]; pf = f[i]
    }
    printf "frames in play: %.3f a second (the VGA: 70.086), jitter %.3f ms rms, drift %.3f ms over %d s\n",
      n / secs, sqrt(dev / gaps), (pa - fa) / 1000 - ideal * (pf - ff), secs
  }' "frames-$rounds.txt"
