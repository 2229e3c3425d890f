#!/usr/bin/env bash
# F11 on a bare X server (Xvfb, no window manager): the window must cover the whole screen and
# show the whole picture at the new size at once, with no other event after the key; Alt+Enter,
# which switches as F11 does, gives the window back its size and place, again showing the whole
# picture.
# Each time the game's script takes its own screenshot at the new size, and the X screen (grabbed
# with no event sent after the key) must show that same picture where the window is. A click on
# the settings button then ends the script.
# Usage: window_fullscreen.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server can be had,
# or when the X screen tool was not built (no Xlib headers).
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data"

name=window_fullscreen
first_display=191
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"
tool=${LUDO_SCREEN_MATCH:-}
if [ -z "$tool" ] || [ ! -x "$tool" ]; then
  echo "$name: skipped: no screen_match tool (install libx11-dev: scripts/setup)"
  exit 0
fi

cat >"$out/window_fullscreen.ludo" <<SCRIPT
# Waits for the F11 and Alt+Enter presses of window_fullscreen.sh and takes the game's own screenshots.
until active HomePanel within 60
until active backgroundforinterstital == false within 60
wait 1
screenshot $out/windowed_before.png
until logged "window: full screen at" within 60
wait 1
screenshot $out/full.png
until logged "window: windowed at" within 60
wait 1
screenshot $out/windowed.png
# Ends when the test has looked: it then opens the settings panel.
until active SettingPanel within 60
SCRIPT

# png: waits for the game's screenshot to be written.
wait_for_shot() {
  for _ in $(seq 1 600); do
    [ -s "$1" ] && break
    kill -0 "$ludo_pid" 2>/dev/null || fail "ludo ended before it wrote $1: $(tail -n 5 "$out/ludo.out")"
    sleep 0.1
  done
  [ -s "$1" ] || fail "no screenshot $1 within 60 s"
  sleep 1  # the picture is written whole, and the frame after it shown
}

# Sets X, Y, WIDTH and HEIGHT: where the window is now.
window_geometry() {
  local g
  g=$(xdotool getwindowgeometry --shell "$wid") || fail "the game's window is gone"
  eval "$g"
}

# game.png grab.png x y what: the X screen at x,y shows the game's screenshot (the file may still be
# being written: reading it is tried again). Sets shot_w and shot_h.
compare_screen() {
  local result=""
  for _ in $(seq 1 20); do
    result=$("$tool" "$1" "$2" "$3" "$4" 2>/dev/null) && break
    sleep 0.5
  done
  [ -n "$result" ] || fail "$5: cannot compare $1 with the X screen"
  read -r _ game_size _ screen_size _ differing <<<"$result"
  shot_w=${game_size%x*}
  shot_h=${game_size#*x}
  echo "$name: $5: $result"
  awk -v d="$differing" 'BEGIN { exit d <= 0.01 ? 0 : 1 }' ||
    fail "$5: the screen differs from the game's picture in $differing of it (see $2)"
}

launch_ludo "$out/window_fullscreen.ludo" 3
# Away from the corner, so that the way back is seen to go to the window's own place. (SDL takes
# no notice of a move to 0,0 on an X server without a window manager.)
xdotool windowmove "$wid" 40 30
wait_for_shot "$out/windowed_before.png"
window_geometry
before="${WIDTH}x${HEIGHT} at $X,$Y"
compare_screen "$out/windowed_before.png" "$out/grab_windowed_before.png" "$X" "$Y" "before F11"

xdotool windowfocus "$wid"
sleep 0.3
xdotool key F11
wait_for_shot "$out/full.png"
window_geometry
compare_screen "$out/full.png" "$out/grab_full.png" 0 0 "after F11"
[ "$X" = 0 ] && [ "$Y" = 0 ] && [ "$WIDTH" = 1600 ] && [ "$HEIGHT" = 1000 ] ||
  fail "after F11 the window is ${WIDTH}x${HEIGHT} at $X,$Y, not the whole 1600x1000 screen"
[ "$shot_w" = 1600 ] && [ "$shot_h" = 1000 ] || fail "after F11 the game drew ${shot_w}x${shot_h}, not 1600x1000"

xdotool key alt+Return
wait_for_shot "$out/windowed.png"
window_geometry
[ "${WIDTH}x${HEIGHT} at $X,$Y" = "$before" ] ||
  fail "after Alt+Enter the window is ${WIDTH}x${HEIGHT} at $X,$Y, not $before as before"
compare_screen "$out/windowed.png" "$out/grab_windowed.png" "$X" "$Y" "after Alt+Enter"
[ "${shot_w}x${shot_h}" = "${WIDTH}x${HEIGHT}" ] || fail "after Alt+Enter the game drew ${shot_w}x${shot_h}"

read_letterbox
click_logical 1840 80 0.5  # the settings button: the script ends
wait_for_script 30 "the script did not end"
echo "$name: ok"
