# Sourced by the end-to-end tests: an X server for a real window, and cleanup on exit.
# Needs: $name (the test's name), $out (its output folder, existing), $first_display (where to
# start looking for a free display number). Sets DISPLAY and xvfb_pid; ludo_pid is killed at exit.
# Without Xvfb it uses the DISPLAY it was given; with neither, the test is skipped (exit 0).

fail() { echo "$name: FAIL: $*" >&2; [ -f "$out/data/ludo.log" ] && tail -n 30 "$out/data/ludo.log" >&2; exit 1; }

xvfb_pid=""
ludo_pid=""
cleanup() {
  [ -n "$ludo_pid" ] && kill "$ludo_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if command -v Xvfb >/dev/null; then
  for n in $(seq "$first_display" $((first_display + 28))); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  done
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "$name: skipped: no X server (install xvfb: scripts/setup)"
  exit 0
fi
command -v xdotool >/dev/null || fail "xdotool is missing (scripts/setup installs it)"
for _ in $(seq 1 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getmouselocation >/dev/null 2>&1 || fail "the X server on $DISPLAY did not start"

# Waits for the game's window and sets wid. Needs ludo_pid, and the game's log in $out/data.
# The window is looked for once the game logs that it can draw in it: SDL may make the window again
# for its renderer, and the first one is gone by then.
find_window() {
  wid=""
  for _ in $(seq 1 200); do
    grep -q "window: open" "$out/data/ludo.log" 2>/dev/null && break
    kill -0 "$ludo_pid" 2>/dev/null || fail "ludo ended before its window showed: $(tail -n 5 "$out/ludo.err")"
    sleep 0.1
  done
  for _ in $(seq 1 200); do
    wid=$(xdotool search --name "Ludo Zorvane" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && return 0
    kill -0 "$ludo_pid" 2>/dev/null || fail "ludo ended before its window showed: $(tail -n 5 "$out/ludo.err")"
    sleep 0.1
  done
  fail "no window titled \"Ludo Zorvane\""
}

# Reads the window's size and sets scale, ox and oy: the logical 1920x1080 screen letterboxed in it.
read_letterbox() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  read -r scale ox oy < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 1920; if (h / 1080 < s) s = h / 1080;
    printf "%.6f %d %d\n", s, int((w - 1920 * s) / 2 + 0.5), int((h - 1080 * s) / 2 + 0.5) }')
}

# x y [seconds to wait after]: a real click at a logical point of the screen.
click_logical() {
  local px py
  kill -0 "$ludo_pid" 2>/dev/null || fail "ludo ended before the click at $1,$2: $(tail -n 5 "$out/ludo.out")"
  read -r px py < <(window_point "$1" "$2")
  xdotool mousemove --window "$wid" "$px" "$py" click 1
  sleep "${3:-0.5}"
}

# x y: the window point of a logical point of the screen.
window_point() {
  awk -v s="$scale" -v ox="$ox" -v oy="$oy" -v x="$1" -v y="$2" \
    'BEGIN { printf "%d %d\n", ox + x * s + 0.5, oy + y * s + 0.5 }'
}

# x0 y0 x1 y1: a real drag between logical points (button down, ten moves, button up), then 1.5 s.
drag_logical() {
  local px py i
  kill -0 "$ludo_pid" 2>/dev/null || fail "ludo ended before the drag from $1,$2: $(tail -n 5 "$out/ludo.out")"
  read -r px py < <(window_point "$1" "$2")
  xdotool mousemove --window "$wid" "$px" "$py" mousedown 1
  sleep 0.1
  for i in $(seq 1 10); do
    read -r px py < <(window_point "$(awk -v a="$1" -v b="$3" -v t="$i" 'BEGIN { print a + (b - a) * t / 10 }')" \
      "$(awk -v a="$2" -v b="$4" -v t="$i" 'BEGIN { print a + (b - a) * t / 10 }')")
    xdotool mousemove --window "$wid" "$px" "$py"
    sleep 0.03
  done
  xdotool mouseup 1
  sleep 1.5
}

# SCRIPT SEED: starts the game in a window running SCRIPT (which waits for the test's clicks),
# finds its window at the top left and reads its letterbox. Sets ludo_pid, wid, scale, ox, oy.
launch_ludo() {
  SDL_AUDIODRIVER=dummy "$ludo" --script "$1" --window --data-dir "$out/data" --fresh --seed "$2" \
    >"$out/ludo.out" 2>"$out/ludo.err" &
  ludo_pid=$!
  find_window
  xdotool windowmove "$wid" 0 0
  read_letterbox
}

# seconds what: waits for ludo to end by itself, then fails unless its script passed. Needs ludo_pid.
wait_for_script() {
  for _ in $(seq 1 $(($1 * 10))); do
    kill -0 "$ludo_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$ludo_pid" 2>/dev/null && fail "$2 within $1 s"
  local status=0
  wait "$ludo_pid" || status=$?
  ludo_pid=""
  [ "$status" = 0 ] || fail "the script failed (status $status): $(tail -n 5 "$out/ludo.out")"
}

# script seed: launch_ludo, then waits for the hub's home panel (the first scene, then the splash).
launch_to_home() {
  launch_ludo "$1" "$2"
  sleep 4
}
