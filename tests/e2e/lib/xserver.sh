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
