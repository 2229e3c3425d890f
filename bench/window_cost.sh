#!/usr/bin/env bash
# What the game costs in a real window, side by side with the bare SDL2 program (bench/bare_sdl.cpp:
# video and audio initialised, the same window size, clearing and presenting at 60 Hz), both under
# the same X server in one run.
#
# For each screen the game is driven there by a script in its window, then for SECONDS of real time
# the CPU of the whole process (user + system, every thread, from /proc) is counted, and its
# resident size read at the end. The bare program is measured the same way over the same length.
# Screens: the hub idle on its home panel, a match waiting for a roll (the turn timer's ring runs),
# a match while a token walks, a match while the die tumbles, and the splash's loading bar (an
# animated screen), the prize wheel standing and spinning; and the hub idle as a player starts the game, without a script (a script's
# frames stay sixtieths of a second; a player's still screen sleeps until the next event). Then
# start-up: spawn to exit of `ludo --frames 1` against `bare_sdl 1`, the median of RUNS runs taken
# in turns.
#
# Usage: bench/window_cost.sh [BUILD_DIR] [SECONDS] [RUNS]   (default: build, 3 s, 7 runs)
# LUDO_THREADS=1 also prints the game's CPU per thread for each screen.
# Needs Xvfb (scripts/setup) unless DISPLAY is set. Sound goes to SDL's dummy driver unless
# SDL_AUDIODRIVER says otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
secs=${2:-3}
runs=${3:-7}
ludo=$build/ludo
bare=$build/bench/bare_sdl
[ -x "$ludo" ] && [ -x "$bare" ] || { echo "window_cost.sh: build ludo and bare_sdl in $build first" >&2; exit 1; }

xvfb_pid=""
child=""
work=$(mktemp -d)
cleanup() {
  [ -n "$child" ] && kill "$child" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=xserver.sh
source "$root/bench/xserver.sh"
hz=$(getconf CLK_TCK)

# CPU ticks (user + system) of a process and all its threads.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
now() { date +%s.%N; }
# Per-thread ticks of a process: "tid name ticks" lines, sorted by tid.
thread_ticks() {
  for t in /proc/"$1"/task/*; do
    awk -v tid="${t##*/}" '{ match($0, /\(.*\)/); name = substr($0, RSTART + 1, RLENGTH - 2); gsub(/ /, "_", name);
           sub(/^.*\) /, ""); print tid, name, $12 + $13 }' "$t/stat" 2>/dev/null || true
  done | sort -k1,1
}

# measure PID SECONDS -> "cores rss_mb"; with LUDO_THREADS=1 the per-thread split goes to stderr.
measure() {
  local pid=$1 secs=$2 c0 c1 t0 t1
  [ "${LUDO_THREADS:-0}" = 1 ] && thread_ticks "$pid" >"$work/threads0"
  c0=$(ticks "$pid"); t0=$(now)
  sleep "$secs"
  c1=$(ticks "$pid"); t1=$(now)
  if [ "${LUDO_THREADS:-0}" = 1 ]; then
    thread_ticks "$pid" >"$work/threads1"
    # Threads of one kind (llvmpipe-0, llvmpipe-1...) are summed.
    join -a 2 "$work/threads0" "$work/threads1" | awk -v hz="$hz" -v s="$secs" -v p="$(cat "/proc/$pid/comm")" '
      NF == 5 { d = $5 - $3; name = $4 } NF == 3 { d = $3; name = $2 }
      { sub(/-[0-9]+$/, "", name); sum[name] += d }
      END { for (k in sum) if (sum[k] > 0) printf "    %s thread %-16s %.3f cores\n", p, k, sum[k] / hz / s }' >&2
  fi
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$hz" -v r="$(rss_kb "$pid")" \
    'BEGIN { printf "%.3f %.1f\n", (c1 - c0) / hz / (t1 - t0), r / 1024 }'
}

# bare_cost SECONDS: the bare program, 1.5 s to settle, then the same window of time.
bare_cost() {
  "$bare" $(( ($1 + 4) * 60 )) >/dev/null 2>&1 &
  child=$!
  sleep 1.5
  measure "$child" "$1"
  kill "$child" 2>/dev/null; wait "$child" 2>/dev/null || true
  child=""
}

# game_cost NAME SECONDS SCRIPT_LINES: runs the game in its window with the script; when the script
# prints its marker (at the line MARK, else after the last line), waits a moment and measures.
game_cost() {
  local name=$1 secs=$2 body=$3 script="$work/$1.ludo"
  case "$body" in *MARK*) ;; *) body="$body
MARK" ;; esac
  printf '%s\nwait %s\n' "${body/MARK/print \"measure\"}" "$((secs + 3))" >"$script"
  stdbuf -oL "$ludo" --script "$script" --window --data-dir "$work/data-$name" --fresh --seed 7 >"$work/$name.out" 2>&1 &
  child=$!
  for _ in $(seq 1 600); do
    grep -q '"measure"' "$work/$name.out" 2>/dev/null && break
    kill -0 "$child" 2>/dev/null || break
    sleep 0.05
  done
  if ! grep -q '"measure"' "$work/$name.out"; then
    echo "window_cost.sh: the game did not reach \"$name\": $(tail -n 3 "$work/$name.out")" >&2
    exit 1
  fi
  sleep 0.2
  measure "$child" "$secs"
  kill "$child" 2>/dev/null; wait "$child" 2>/dev/null || true
  child=""
}

# played_cost SECONDS: the game as a player starts it (no script: a still screen sleeps until the
# next event), on the hub once its loading bar is done, measured over the same window of time.
played_cost() {
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$ludo" --scene SplashScreen --data-dir "$work/data-played" --fresh --seed 7 >"$work/played.out" 2>&1 &
  child=$!
  sleep 6
  kill -0 "$child" 2>/dev/null || { echo "window_cost.sh: the game ended: $(tail -n 3 "$work/played.out")" >&2; exit 1; }
  measure "$child" "$1"
  kill "$child" 2>/dev/null; wait "$child" 2>/dev/null || true
  child=""
}

# The screens: scripts that bring the game there in its window.
hub_idle="until active HomePanel within 20
wait 1"
match_waiting="load PlayerScene
until active Yellowhead within 20
wait 0.5"
# A six, then a six and a five: the taps on the token walk it 0, 6 and 5 squares; measured over the
# walks of 6 and 5.
match_walk="load PlayerScene
until active Yellowhead within 20
random int 6 6 5
tap Dice
wait 0.6
tap Dice
wait 0.6
tap Dice
wait 0.6
tap YellowPin1
wait 1.1
MARK
tap YellowPin1
wait 1.1
tap YellowPin1"
# The die tumbles and the turn passes: rigged 1s that nobody can play, and a tap on the die as soon
# as it takes one, seat after seat.
match_roll="load PlayerScene
until active Yellowhead within 20
random int$(printf ' 1%.0s' $(seq 1 30))
MARK"
for _ in $(seq 1 30); do match_roll="$match_roll
until Dice.Dice.takes_roll within 5
tap Dice"; done
splash="load SplashScreen
frames 1"

printf 'window cost (1280x720 window, %s s a screen, the walk and the splash 2 s, on %s):\n' "$secs" "$DISPLAY"
printf '%-24s %8s %8s %8s %9s %9s %8s\n' screen cores bare ratio "RSS MB" "bare MB" ratio
row() {  # name seconds script (no script: played_cost)
  local g b
  if [ -n "$3" ]; then g=$(game_cost "$1" "$2" "$3"); else g=$(played_cost "$2"); fi
  b=$(bare_cost "$2")
  awk -v n="$1" -v g="$g" -v b="$b" 'BEGIN { split(g, x, " "); split(b, y, " ");
    printf "%-24s %8.3f %8.3f %7.2fx %9.1f %9.1f %7.2fx\n", n, x[1], y[1], (y[1] > 0 ? x[1] / y[1] : 0),
      x[2], y[2], (y[2] > 0 ? x[2] / y[2] : 0) }'
}
row "hub idle" "$secs" "$hub_idle"
row "hub idle, no script" "$secs" ""
row "match waiting for roll" "$secs" "$match_waiting"
row "match token walk" 2 "$match_walk"
row "match die rolls" "$secs" "$match_roll"
row "splash loading bar" 2 "$splash"
if "$ludo" --scene SpinWheel --frames 1 --data-dir "$work/probe" --fresh >/dev/null 2>&1; then
  row "prize wheel standing" "$secs" "load SpinWheel
frames 1"
  # A spin lasts about 4 s: measured over 3 s of it.
  row "prize wheel spinning" 3 "load SpinWheel
frames 1
tap SpinButton
expect WheelManager.WheelManager.busy == true
MARK"
fi

# Start-up: spawn to exit, the two programs in turns.
elapsed() { local t0 t1; t0=$(now); "$@" >/dev/null 2>&1; t1=$(now); awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", b - a }'; }
: >"$work/start_ludo"; : >"$work/start_bare"
for _ in $(seq 1 "$runs"); do
  elapsed "$bare" 1 >>"$work/start_bare"
  elapsed "$ludo" --frames 1 --data-dir "$work/start" --fresh >>"$work/start_ludo"
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
awk -v l="$(median "$work/start_ludo")" -v b="$(median "$work/start_bare")" -v n="$runs" 'BEGIN {
  printf "%-24s %7.0fms %6.0fms %7.2fx   (median of %d)\n", "start-up", l * 1000, b * 1000, l / b, n }'
