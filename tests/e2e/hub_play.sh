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

launch_to_home "$out/hub_play.ludo" 7
click_logical 960 550 0.8    # home: the PLAY card of the carousel
click_logical 380 580 0.8    # mode selection: PASS & PLAY
click_logical 725 710 3.8    # the entry: CHOOSE PLAYERS (its cover stays 3 s)
click_logical 580 690 0.8    # 2 PLAYERS
click_logical 960 870 0.5    # PLAY: the fee and the match

wait_for_script 30 "the match did not start"
[ -s "$out/match.png" ] || fail "no screenshot of the match"
echo "hub_play: ok"
