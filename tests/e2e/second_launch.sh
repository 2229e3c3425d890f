#!/usr/bin/env bash
# A second launch on the data folder of a running game, in real windows under Xvfb: the running
# game's window is under another game's window (another data folder, showing a match); `ludo` on
# the first folder exits with 1 and says the game is already running and is brought to the front,
# and the X screen then shows the first game's own picture where its window is. The first game's
# script takes that picture once it is raised; Tab Tab Tab Enter (its settings) ends it.
# Usage: second_launch.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server can be had;
# without the X screen tool (no Xlib headers) the screen is not compared.
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data" "$out/other"

name=second_launch
first_display=251
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"
tool=${LUDO_SCREEN_MATCH:-}
other_pid=""
trap 'cleanup; [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null || true' EXIT

cat >"$out/first.ludo" <<SCRIPT
until active HomePanel within 60
until logged "window: raised: the game was launched again" within 60
wait 1
screenshot $out/raised.png
until active SettingPanel within 60
SCRIPT
cat >"$out/other.ludo" <<SCRIPT
load PlayerScene
until scene == "SplashScreen" within 120
SCRIPT

SDL_AUDIODRIVER=dummy "$ludo" --script "$out/first.ludo" --window --data-dir "$out/data" --fresh \
  >"$out/ludo.out" 2>"$out/ludo.err" &
ludo_pid=$!
find_window
first_wid=$wid
xdotool windowmove "$first_wid" 60 40

# The other game, over the first one.
SDL_AUDIODRIVER=dummy "$ludo" --script "$out/other.ludo" --window --data-dir "$out/other" --fresh \
  >"$out/other.out" 2>"$out/other.err" &
other_pid=$!
for _ in $(seq 1 200); do
  grep -q "window: open" "$out/other/ludo.log" 2>/dev/null && break
  sleep 0.1
done
other_wid=""
for _ in $(seq 1 100); do
  other_wid=$(xdotool search --name "Ludo Zorvane" 2>/dev/null | grep -vx "$first_wid" | head -n 1 || true)
  [ -n "$other_wid" ] && break
  sleep 0.1
done
[ -n "$other_wid" ] || fail "the other game's window did not show"
xdotool windowmove "$other_wid" 60 40
sleep 4

status=0
"$ludo" --data-dir "$out/data" >"$out/second.out" 2>"$out/second.err" || status=$?
[ "$status" = 1 ] || fail "the second launch exited with $status, not 1"
grep -q "ludo: the game is already running with the data folder $out/data/; its window is brought to the front" \
  "$out/second.err" || fail "the second launch said: $(cat "$out/second.err")"

for _ in $(seq 1 100); do
  [ -s "$out/raised.png" ] && break
  kill -0 "$ludo_pid" 2>/dev/null || fail "the first game ended: $(tail -n 5 "$out/ludo.out")"
  sleep 0.1
done
[ -s "$out/raised.png" ] || fail "the first game was not raised: $(tail -n 5 "$out/data/ludo.log")"
sleep 1
if [ -n "$tool" ] && [ -x "$tool" ]; then
  eval "$(xdotool getwindowgeometry --shell "$first_wid")"
  result=""
  for _ in $(seq 1 20); do
    result=$("$tool" "$out/raised.png" "$out/grab.png" "$X" "$Y" 2>/dev/null) && break
    sleep 0.5
  done
  [ -n "$result" ] || fail "cannot compare the first game's picture with the X screen"
  echo "$name: $result"
  read -r _ _ _ _ _ differing <<<"$result"
  awk -v d="$differing" 'BEGIN { exit d <= 0.01 ? 0 : 1 }' ||
    fail "the screen does not show the first game on top: $differing of it differs (see $out/grab.png)"
else
  echo "$name: the screen is not compared (no screen_match tool)"
fi

xdotool windowfocus "$first_wid"
sleep 0.3
for k in Tab Tab Tab Return; do
  xdotool key "$k"
  sleep 0.3
done
wait_for_script 30 "the first game did not end"
echo "$name: ok"
