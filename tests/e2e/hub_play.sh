#!/usr/bin/env bash
# From launch to a match with real pointer clicks in a real window under Xvfb: the game starts at
# its first scene, the splash fills, and xdotool clicks through the home panel's PLAY card, the
# mode selection's PASS & PLAY, the entry's CHOOSE PLAYERS, 2 PLAYERS and PLAY. The game's script
# waits for the match and checks that it shows 800 coins (1000 less the 200 fee).
# Usage: hub_play.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server can be had.
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data"

name=hub_play
first_display=41
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"

cat >"$out/hub_play.ludo" <<SCRIPT
# Waits for the real clicks of hub_play.sh.
until scene == "PlayerScene" within 120
frames 2
expect settings.Coins == 800
expect text coinstext == "800"
expect PlayerSelectionScript.YellowColorEnable == true
expect active YellowPin1
screenshot $out/match.png
SCRIPT

SDL_AUDIODRIVER=dummy "$ludo" --script "$out/hub_play.ludo" --window --data-dir "$out/data" --fresh --seed 7 \
  >"$out/ludo.out" 2>"$out/ludo.err" &
ludo_pid=$!

wid=""
for _ in $(seq 1 200); do
  wid=$(xdotool search --name "Ludo Zorvane" 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  kill -0 "$ludo_pid" 2>/dev/null || fail "ludo ended before its window showed: $(tail -n 5 "$out/ludo.err")"
  sleep 0.1
done
[ -n "$wid" ] || fail "no window titled \"Ludo Zorvane\""
xdotool windowmove "$wid" 0 0
eval "$(xdotool getwindowgeometry --shell "$wid")"

# The logical 1920x1080 screen, letterboxed into the window.
read -r scale ox oy < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
  s = w / 1920; if (h / 1080 < s) s = h / 1080;
  printf "%.6f %d %d\n", s, int((w - 1920 * s) / 2 + 0.5), int((h - 1080 * s) / 2 + 0.5) }')
click_logical() {  # x y [seconds to wait after]: a real click at a logical point of the screen
  local px py
  kill -0 "$ludo_pid" 2>/dev/null || fail "ludo ended before the click at $1,$2: $(tail -n 5 "$out/ludo.out")"
  read -r px py < <(awk -v s="$scale" -v ox="$ox" -v oy="$oy" -v x="$1" -v y="$2" \
    'BEGIN { printf "%d %d\n", ox + x * s + 0.5, oy + y * s + 0.5 }')
  xdotool mousemove --window "$wid" "$px" "$py" click 1
  sleep "${3:-0.8}"
}

sleep 4                      # the first scene, then the splash up to the home panel
click_logical 960 550        # home: the PLAY card of the carousel
click_logical 380 580        # mode selection: PASS & PLAY
click_logical 725 710 3.8    # the entry: CHOOSE PLAYERS (its cover stays 3 s)
click_logical 580 690        # 2 PLAYERS
click_logical 960 870 0.5    # PLAY: the fee and the match

for _ in $(seq 1 300); do
  kill -0 "$ludo_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$ludo_pid" 2>/dev/null && fail "the match did not start within 30 s of the click on PLAY"
status=0
wait "$ludo_pid" || status=$?
ludo_pid=""
[ "$status" = 0 ] || fail "the script failed (status $status): $(tail -n 5 "$out/ludo.out")"
[ -s "$out/match.png" ] || fail "no screenshot of the match"
echo "hub_play: ok"
