#!/usr/bin/env bash
# From launch into the online match with real pointer clicks in a real window under Xvfb: xdotool
# clicks the home panel's PLAY card, the mode selection's ONLINE and the entry's PLAY; the game's
# script sees the search run and the drawn opponent, the 500-coin fee, then, after the click on
# YELLOW's die (a roll nobody can play), RED takes a token out and walks it by itself behind the
# input blocker.
# Usage: online_play.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server can be had.
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data"

name=online_play
first_display=131
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"

cat >"$out/online_play.ludo" <<SCRIPT
# Waits for the real clicks of online_play.sh.
online yes
until active ConnectingPanel within 120
expect scene == "SplashScreen"
expect onlineOtherplayerImage.Animator.enabled
# the opponent the search will draw: name 3 with picture 13
random int 3 13
wait 1
screenshot $out/search.png
until scene == "OnlinePlayer" within 10
frames 2
expect settings.Coins == 500
expect settings.oppname == "SeisSeguidos"
expect text onlineOtherplayername1 == "SeisSeguidos"
expect Dice.DiceOnline.CurrentPlayer == "YELLOW"
# YELLOW's turn timer out of the way: only the click on the die rolls for YELLOW.
set DiceOnline.timeLeft 1000
# YELLOW's roll (the click on the die), then RED's reactions, rolls and choices: a six takes
# RedPin1 out, a three walks it.
random int 2
random float 9
random int 6
random float 9
random int 0
random int 3
random float 9
random int 0
until Dice.DiceOnline.CurrentPlayer == "RED" within 30
expect active DontClickPanel
until RedPin1.PinsOnline.PinCurrentNumber == 3 within 20
expect RedPin1.PinsOnline.pinAtHome == false
screenshot $out/red_moved.png
SCRIPT

launch_to_home "$out/online_play.ludo" 5
click_logical 960 550 0.8    # home: the PLAY card of the carousel
click_logical 1540 580 3.8   # mode selection: ONLINE (its entry's cover stays 3 s)
click_logical 960 780 7      # the entry: PLAY; the search, the opponent, the fee and the match
click_logical 1591 739 0.5   # YELLOW's die, right of the board by its base
wait_for_script 30 "RED did not move"
[ -s "$out/search.png" ] || fail "no screenshot of the search"
[ -s "$out/red_moved.png" ] || fail "no screenshot of the match"
echo "online_play: ok"
