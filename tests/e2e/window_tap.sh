#!/usr/bin/env bash
# Real pointer clicks in a real window under Xvfb. The game runs PlayerScene in its window with a
# script that waits for the match's quit panel; from outside, xdotool resizes the window to a shape
# other than 16:9 (so the screen is letterboxed) and clicks:
#   1. on the bar above the letterboxed screen: no tap may reach the game;
#   2. at the logical point (480, 270): the game must log a tap there;
#   3. on the pause button (right of the board, logical (1676, 612)): the quit panel must open; once its
#      cover is gone, a screenshot a second later (frames that drew nothing) shows the same picture.
# Usage: window_tap.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server can be had.
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data"

name=window_tap
first_display=71
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"

cat >"$out/window_tap.ludo" <<SCRIPT
# Waits for the real clicks of window_tap.sh.
until active QuitPanel within 120
expect timescale == 0
screenshot $out/paused.png
# Once the pause's cover is gone nothing on screen changes, so these frames draw nothing: a
# screenshot still shows the picture.
until active backgroundforinterstital == false within 10
screenshot $out/paused_still.png
wait 1
screenshot $out/paused_again.png
SCRIPT

SDL_AUDIODRIVER=dummy "$ludo" --script "$out/window_tap.ludo" --window --scene PlayerScene \
  --data-dir "$out/data" --fresh --verbose >"$out/ludo.out" 2>"$out/ludo.err" &
ludo_pid=$!

find_window

# A window taller than 16:9: bars above and below the screen.
xdotool windowmove "$wid" 0 0
xdotool windowsize "$wid" 1000 800
for _ in $(seq 1 50); do
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" = 1000 ] && [ "$HEIGHT" = 800 ] && break
  sleep 0.1
done
[ "$WIDTH" = 1000 ] && [ "$HEIGHT" = 800 ] || fail "the window did not take the size 1000x800 (it is ${WIDTH}x${HEIGHT})"
# Let the scene load, its opening cover go and a few frames run at the new size.
sleep 4
kill -0 "$ludo_pid" 2>/dev/null || fail "ludo ended early: $(tail -n 5 "$out/ludo.err")"

# The letterbox of 1920x1080 in 1000x800: scale 1000/1920, screen 562.5 tall from y = 119.
read_letterbox

xdotool mousemove --window "$wid" 500 40 click 1   # on the bar above the screen
sleep 0.5
click_logical 480 270
click_logical 1676 612

status=0
for _ in $(seq 1 300); do
  kill -0 "$ludo_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$ludo_pid" 2>/dev/null; then
  fail "the quit panel did not open within 30 s of the click on the pause button"
fi
wait "$ludo_pid" || status=$?
ludo_pid=""
[ "$status" = 0 ] || fail "the script failed (status $status): $(tail -n 5 "$out/ludo.out")"
[ -s "$out/paused.png" ] || fail "no screenshot of the paused match"
cmp -s "$out/paused_still.png" "$out/paused_again.png" || fail "the screenshot after frames that drew nothing differs from the one before"
[ "$(stat -c %s "$out/paused_still.png")" -gt 10000 ] || fail "the screenshot of the paused match is blank"

# The taps the game saw, in logical units: exactly the two clicks on the screen, where they were made
# (within a pixel of the window, about two logical units).
mapfile -t taps < <(grep -o 'input: tap at [0-9.,-]*' "$out/data/ludo.log" | sed 's/.*tap at //')
[ "${#taps[@]}" = 2 ] || fail "expected 2 taps in the log, found ${#taps[@]}: ${taps[*]}"
check_tap() {  # seen expected_x expected_y
  awk -v seen="$1" -v x="$2" -v y="$3" 'BEGIN { split(seen, p, ","); dx = p[1] - x; dy = p[2] - y;
    exit (dx * dx + dy * dy <= 9) ? 0 : 1 }' || fail "a tap at $1, expected near $2,$3"
}
check_tap "${taps[0]}" 480 270
check_tap "${taps[1]}" 1676 612
echo "window_tap: ok (taps at ${taps[*]})"
