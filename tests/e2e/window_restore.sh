#!/usr/bin/env bash
# The window's place across launches, on a bare X server of 1600x1000 (Xvfb, no window manager):
#   1. the first window is two thirds of the screen, in the game's shape, in its middle;
#   2. moved and resized by the X server (xdotool), it opens there again on the next launch;
#   3. a kept place off the screen and larger than it opens on the screen, as large as it;
#   4. a kept full screen opens full screen, and Alt+Enter gives the window its kept place.
# Each game runs a script in its window that ends when the settings panel opens (Tab Tab Tab
# Enter: the focus from the profile badge to the settings button); a place to keep is written by
# a script run without a window, which keeps none of its own.
# Usage: window_restore.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server can be had.
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data"

name=window_restore
first_display=241
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"

cat >"$out/until_settings.ludo" <<SCRIPT
until active HomePanel within 60
until active SettingPanel within 60
SCRIPT

# extra ludo options...: starts the game in its window on the test's data folder, finds the window.
start() {
  SDL_AUDIODRIVER=dummy "$ludo" --script "$out/until_settings.ludo" --window --data-dir "$out/data" "$@" \
    >"$out/ludo.out" 2>"$out/ludo.err" &
  ludo_pid=$!
  find_window
  sleep 1
}
# Opens the settings by keys: the script ends, and the game with it.
finish() {
  xdotool windowfocus "$wid"
  sleep 0.3
  for k in Tab Tab Tab Return; do
    xdotool key "$k"
    sleep 0.3
  done
  wait_for_script 30 "the game did not end"
}
# expected what: the window's place now, as WIDTHxHEIGHT at X,Y.
expect_place() {
  local g
  g=$(xdotool getwindowgeometry --shell "$wid") || fail "the game's window is gone"
  eval "$g"
  [ "${WIDTH}x${HEIGHT} at $X,$Y" = "$1" ] || fail "$2: the window is ${WIDTH}x${HEIGHT} at $X,$Y, not $1"
  echo "$name: $2: $1"
}
# place fullscreen: keeps a window place in the settings, as a closed game would have left it.
keep() {
  printf 'setting WindowPlace "%s"\nsetting WindowFullScreen %s\n' "$1" "$2" >"$out/keep.ludo"
  "$ludo" --script "$out/keep.ludo" --data-dir "$out/data" >"$out/keep.out" 2>&1 || fail "cannot keep a place: $(cat "$out/keep.out")"
}

start --fresh
expect_place "1067x600 at 266,200" "the first window"
xdotool windowsize "$wid" 900 506
xdotool windowmove "$wid" 120 90
sleep 1
expect_place "900x506 at 120,90" "moved and resized"
finish

start
expect_place "900x506 at 120,90" "the next launch"
finish

keep "5000 4000 2400 1500" 0
start
expect_place "1600x1000 at 0,0" "a place off the screen and larger"
finish

keep "200 150 800 450" 1
start
grep -q "window: full screen at 1600x1000" "$out/data/ludo.log" || fail "the kept full screen did not come back"
expect_place "1600x1000 at 0,0" "full screen"
xdotool windowfocus "$wid"
sleep 0.3
xdotool key alt+Return
sleep 1
expect_place "800x450 at 200,150" "Alt+Enter out of full screen"
finish
echo "$name: ok"
