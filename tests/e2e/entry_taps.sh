#!/usr/bin/env bash
# A burst of real clicks on an entry's PLAY in a real window under Xvfb: xdotool clicks the home
# panel's PLAY card and the mode selection's VS COMPUTER, then clicks the entry's PLAY three times
# with no delay between the clicks. The game's script sees the match against the computer open
# with one 300-coin fee taken, and the balance stays there.
# Usage: entry_taps.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server can be had.
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data"

name=entry_taps
first_display=221
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"

cat >"$out/entry_taps.ludo" <<SCRIPT
# Waits for the real clicks of entry_taps.sh.
until scene == "ComputerPlay" within 120
frames 30
expect settings.Coins == 700
expect text coinstext == "700"
SCRIPT

# x y count: `count` real clicks at a logical point of the screen, with no delay between them.
burst_logical() {
  local px py
  kill -0 "$ludo_pid" 2>/dev/null || fail "ludo ended before the clicks at $1,$2: $(tail -n 5 "$out/ludo.out")"
  read -r px py < <(window_point "$1" "$2")
  xdotool mousemove --window "$wid" "$px" "$py" click --repeat "$3" --delay 0 1
}

launch_to_home "$out/entry_taps.ludo" 5
click_logical 960 550 0.8    # home: the PLAY card of the carousel
click_logical 960 580 3.8    # mode selection: VS COMPUTER (its entry's cover stays 3 s)
burst_logical 960 800 3      # the entry: PLAY, three clicks at once

wait_for_script 30 "the match did not open"
echo "entry_taps: ok"
