#!/usr/bin/env bash
# What the game costs in a real window, against the least an SDL2 program does to show frames
# (bench/bare_sdl.cpp: video and audio initialised, a window of the same size, cleared and presented
# at 60 Hz) drawing the same way as the game (SDL's software renderer presenting from the window's
# own buffer: SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0), and beside it the same
# bare program drawing with GL (Mesa's software rasteriser here). All three run under one X server
# of the script's own, one after another in each round, ROUNDS rounds; every figure is the median
# of the rounds.
#
# What is counted, over SECONDS of real time once a program stands where it is measured:
#   - CPU (user + system, every thread) of the program and of the X server;
#   - the pictures sent to the X server and their pixels, the first one's time after spawn (a
#     preloaded shim, bench/present_shim.c, watches every program the same way);
#   - wake-ups a second (context switches of every thread but SDL's audio thread);
#   - resident size (RSS) and proportional set size (PSS) at the end.
#
# The game's cases: the hub as a player starts it (no script: a still screen sleeps until the next
# event), at 1280x720 and 3840x2160; a match waiting for a roll at 3840x2160; driven by scripts in
# the window (their frames stay sixtieths): a token walking, the die rolling seat after seat, the
# prize wheel spinning at 1280x720 and at 1920x1080. Walk, roll and wheel are compared with the
# bare program at 60 frames a second including the X server's CPU (what the machine spends to
# show them), and without it.
#
# Usage: bench/window_cost.sh [BUILD_DIR] [ROUNDS] [SECONDS]   (default: build, 5 rounds, 3 s)
# LUDO_CASES="wheel soft-1280x720" runs only the cases named (see the round's loop below).
# Prints a Markdown table (the README's) and the load average before and after.
# Needs Xvfb, xdotool and a C compiler (scripts/setup). Sound goes to SDL's dummy driver unless
# SDL_AUDIODRIVER says otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-5}
secs=${3:-3}
ludo=$build/ludo
bare=$build/bench/bare_sdl
[ -x "$ludo" ] && [ -x "$bare" ] || { echo "window_cost.sh: build ludo and bare_sdl in $build first" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "window_cost.sh: needs xdotool" >&2; exit 1; }

work=$(mktemp -d)
child=""
cleanup() {
  [ -n "$child" ] && kill "$child" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -shared -fPIC -o "$work/present_shim.so" "$root/bench/present_shim.c" -ldl
# An X server of the script's own (its CPU is counted), large enough for a 3840x2160 window.
unset DISPLAY
XVFB_SCREEN=3840x2160x24
# shellcheck source=xserver.sh
source "$root/bench/xserver.sh"
[ -n "${xvfb_pid:-}" ] || { echo "window_cost.sh: no X server could be started" >&2; exit 1; }
hz=$(getconf CLK_TCK)
mkdir -p "$work/m"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

now() { date +%s.%N; }
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
# Context switches of every thread but SDL's audio thread (its wake-ups are the sound's own).
wakeups() {
  local n=0 t v
  for t in /proc/"$1"/task/*; do
    case "$(cat "$t/comm" 2>/dev/null)" in SDLAudio*) continue ;; esac
    v=$(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' "$t/status" 2>/dev/null || echo 0)
    n=$((n + v))
  done
  echo "$n"
}
# The shim's counts: presents and pixels sent, and the first present's time (ns of the wall clock).
shim() { od -A n -t u8 -N 24 "$1" 2>/dev/null | tr -s ' \n' ' ' || echo "0 0 0"; }

# launch NAME SIZE CMD...: starts CMD watched by the shim; its window is given SIZE (WxH) as soon
# as it appears, unless it opens at that size itself. Sets child and spawned (wall clock, seconds).
launch() {
  local name=$1 size=$2
  shift 2
  spawned=$(now)
  # stdbuf keeps the output in lines through a preload of its own: the shim is added to it.
  PRESENT_SHIM_FILE="$work/$name.counts" SHIM="$work/present_shim.so" stdbuf -oL \
    sh -c 'LD_PRELOAD="$SHIM${LD_PRELOAD:+:$LD_PRELOAD}" exec "$@"' sh "$@" >"$work/$name.out" 2>&1 &
  child=$!
  if [ "$size" != 1280x720 ] && [ "${SELF_SIZED:-0}" = 0 ]; then
    local win=""
    for _ in $(seq 1 200); do
      win=$(xdotool search --pid "$child" 2>/dev/null | tail -n 1 || true)
      [ -n "$win" ] && break
      sleep 0.05
    done
    [ -n "$win" ] && xdotool windowsize "$win" "${size%x*}" "${size#*x}"
  fi
}
stop() { kill "$child" 2>/dev/null; wait "$child" 2>/dev/null || true; child=""; }

# measure NAME: counts SECONDS of the running child; appends each figure to $work/m/NAME.FIGURE.
measure() {
  local name=$1 c0 x0 w0 s0 t0 c1 x1 w1 s1 t1
  c0=$(ticks "$child"); x0=$(ticks "$xvfb_pid"); w0=$(wakeups "$child"); s0=$(shim "$work/$name.counts"); t0=$(now)
  sleep "$secs"
  c1=$(ticks "$child"); x1=$(ticks "$xvfb_pid"); w1=$(wakeups "$child"); s1=$(shim "$work/$name.counts"); t1=$(now)
  local rss pss
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$child/status")
  pss=$(awk '/^Pss:/ { print $2 }' "/proc/$child/smaps_rollup")
  awk -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v w0="$w0" -v w1="$w1" -v s0="$s0" -v s1="$s1" \
      -v t0="$t0" -v t1="$t1" -v hz="$hz" -v rss="$rss" -v pss="$pss" -v out="$work/m/$name" 'BEGIN {
    split(s0, a, " "); split(s1, b, " "); d = t1 - t0
    printf "%.4f\n", (c1 - c0) / hz / d >> (out ".cores")
    printf "%.4f\n", (x1 - x0) / hz / d >> (out ".xcores")
    printf "%.4f\n", (c1 - c0 + x1 - x0) / hz / d >> (out ".total")
    printf "%.1f\n", (b[2] - a[2]) / d >> (out ".fps")
    printf "%.3f\n", (b[3] - a[3]) / d / 1e6 >> (out ".mpix")
    printf "%.1f\n", (w1 - w0) / d >> (out ".wakeups")
    printf "%.1f\n", rss / 1024 >> (out ".rss")
    printf "%.1f\n", pss / 1024 >> (out ".pss") }'
}

# The bare program at a size, 1.5 s to settle, then measured.
bare_case() {  # NAME SIZE ENV...
  local name=$1 size=$2
  wanted "$1" || return 0
  shift 2
  SELF_SIZED=1 launch "$name" "$size" env "$@" "$bare" $(( (secs + 5) * 60 )) "$size"
  sleep 1.5
  measure "$name"
  stop
}
soft=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
gl=(SDL_RENDER_DRIVER=opengl)

# The game as a player starts it: the splash's loading bar, then the hub standing still.
played_case() {  # NAME SIZE [SCENE]
  wanted "$1" || return 0
  launch "$1" "$2" "$ludo" --scene "${3:-SplashScreen}" --data-dir "$work/data-$1" --fresh --seed 7
  sleep 6
  kill -0 "$child" 2>/dev/null || { echo "window_cost.sh: the game ended: $(tail -n 3 "$work/$1.out")" >&2; exit 1; }
  measure "$1"
  stop
}

# The game driven by a script in its window; measured from its "measure" print on.
script_case() {  # NAME SIZE SCRIPT
  wanted "$1" || return 0
  local script="$work/$1.ludo"
  printf '%s\nwait %s\n' "${3/MARK/print \"measure\"}" "$((secs * 3 + 5))" >"$script"
  launch "$1" "$2" "$ludo" --script "$script" --window --data-dir "$work/data-$1" --fresh --seed 7
  for _ in $(seq 1 600); do
    grep -q '"measure"' "$work/$1.out" 2>/dev/null && break
    kill -0 "$child" 2>/dev/null || break
    sleep 0.02
  done
  grep -q '"measure"' "$work/$1.out" || { echo "window_cost.sh: the game did not reach \"$1\": $(tail -n 3 "$work/$1.out")" >&2; exit 1; }
  measure "$1"
  stop
}

# First frame shown: spawn to the first picture sent to the X server.
first_frame() {  # NAME CMD...
  wanted "$1" || return 0
  local name=$1
  shift
  SELF_SIZED=1 launch "$name" 1280x720 "$@"
  wait "$child" 2>/dev/null || true
  child=""
  shim "$work/$name.counts" | awk -v s="$spawned" -v out="$work/m/$name.first" '{ if ($1 > 0) printf "%.1f\n", ($1 / 1e9 - s) * 1000 >> out }'
}

match_waiting="load PlayerScene
until active Yellowhead within 20
wait 1
MARK"
# A six, then sixes and fives: each tap on the token walks it 6 or 5 squares; measured over walks.
match_walk="load PlayerScene
until active Yellowhead within 20
random int 6 6 5 6 5 6 5
tap Dice
wait 0.6
tap Dice
wait 0.6
tap Dice
wait 0.6
tap YellowPin1
wait 1.1
MARK"
for _ in 1 2 3; do match_walk="$match_walk
tap YellowPin1
wait 1.1
tap Dice
wait 0.6"; done
# The die tumbles and the turn passes: rigged 1s nobody can play, a tap as soon as it takes one.
match_roll="load PlayerScene
until active Yellowhead within 20
random int$(printf ' 1%.0s' $(seq 1 40))
MARK"
for _ in $(seq 1 40); do match_roll="$match_roll
until Dice.Dice.takes_roll within 5
tap Dice"; done
wheel_spin="load SpinWheel
frames 1
wait 1
tap SpinButton
expect WheelManager.WheelManager.busy == true
MARK"

printf 'window_cost.sh: %s rounds, %s s a case, under Xvfb %s; load average %s\n' "$rounds" "$secs" "$DISPLAY" "$load_before" >&2
# Whether a case is measured (LUDO_CASES lists them; empty: all).
wanted() { [ -z "${LUDO_CASES:-}" ] || [[ " $LUDO_CASES " == *" $1 "* ]]; }
for r in $(seq 1 "$rounds"); do
  echo "round $r of $rounds" >&2
  for size in 1280x720 1920x1080 3840x2160; do
    bare_case "soft-$size" "$size" "${soft[@]}"
    bare_case "gl-$size" "$size" "${gl[@]}"
  done
  played_case hub 1280x720
  played_case hub-4k 3840x2160
  script_case match-4k 3840x2160 "$match_waiting"
  script_case walk 1280x720 "$match_walk"
  script_case roll 1280x720 "$match_roll"
  script_case wheel 1280x720 "$wheel_spin"
  script_case wheel-1080 1920x1080 "$wheel_spin"
  for _ in 1 2 3; do
    first_frame ludo-first "$ludo" --frames 3 --data-dir "$work/data-first" --fresh
    first_frame soft-first env "${soft[@]}" "$bare" 3
    first_frame gl-first env "${gl[@]}" "$bare" 3
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

med() { [ -s "$work/m/$1" ] && sort -n "$work/m/$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }' || echo 0; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else printf "-" }'; }
# row CASE GAME_FIGURE SOFT_FIGURE GL_FIGURE
row() {
  local g s l
  g=$(med "$2"); s=$(med "$3"); l=$(med "$4")
  printf '| %s | %s | %s | %s | %s | %s |\n' "$1" "$g" "$s" "$(ratio "$g" "$s")" "$l" "$(ratio "$g" "$l")"
}
echo "| case | game | bare software | ratio | bare GL | ratio to GL |"
echo "|---|---|---|---|---|---|"
row "resident memory, hub (MB)" hub.rss soft-1280x720.rss gl-1280x720.rss
row "PSS, hub (MB)" hub.pss soft-1280x720.pss gl-1280x720.pss
row "resident memory, hub at 3840x2160" hub-4k.rss soft-3840x2160.rss gl-3840x2160.rss
row "PSS, hub at 3840x2160" hub-4k.pss soft-3840x2160.pss gl-3840x2160.pss
row "resident memory, match waiting at 3840x2160" match-4k.rss soft-3840x2160.rss gl-3840x2160.rss
row "first frame shown after spawn" ludo-first.first soft-first.first gl-first.first
for c in walk roll wheel; do
  case $c in walk) n="token walking" ;; roll) n="die rolling" ;; wheel) n="prize wheel spinning" ;; esac
  row "$n, game and X server (cores)" "$c.total" soft-1280x720.total gl-1280x720.total
  row "$n, the program alone" "$c.cores" soft-1280x720.cores gl-1280x720.cores
done
row "prize wheel spinning at 1920x1080, frames a second" wheel-1080.fps soft-1920x1080.fps gl-1920x1080.fps
row "prize wheel spinning at 1920x1080, game and X server" wheel-1080.total soft-1920x1080.total gl-1920x1080.total
row "match waiting at 3840x2160, X server (cores)" match-4k.xcores soft-3840x2160.xcores gl-3840x2160.xcores
row "hub idle (cores, program and X server)" hub.total soft-1280x720.total gl-1280x720.total
row "hub idle, wake-ups a second beyond the audio's" hub.wakeups soft-1280x720.wakeups gl-1280x720.wakeups
row "hub idle, pictures sent a second" hub.fps soft-1280x720.fps gl-1280x720.fps
for c in walk roll wheel; do
  row "$c: megapixels sent a second" "$c.mpix" soft-1280x720.mpix gl-1280x720.mpix
done
printf '\nload average: %s before, %s after\n' "$load_before" "$load_after"
