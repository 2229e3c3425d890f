#!/usr/bin/env bash
# From launch into the match against the computer with real pointer clicks in a real window under
# Xvfb: xdotool clicks the home panel's PLAY card, the mode selection's VS COMPUTER, the entry's
# PLAY, then YELLOW's die. The game's script checks the 300-coin fee, queues the draws (YELLOW's
# roll moves nobody; RED rolls a six and a three), and waits for RED to take a token out and walk
# it three squares by itself, with the input blocker up over its turn.
# Usage: computer_play.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server can be had.
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data"

name=computer_play
first_display=101
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"

cat >"$out/computer_play.ludo" <<SCRIPT
# Waits for the real clicks of computer_play.sh.
until scene == "ComputerPlay" within 120
frames 2
expect settings.Coins == 700
expect text coinstext == "700"
expect Dice.DiceComputer.CurrentPlayer == "YELLOW"
# YELLOW's turn timer out of the way: only the click on the die rolls for YELLOW.
set DiceComputer.timeLeft 1000
# YELLOW's roll (the click on the die), then the computer's reactions, rolls and choices.
random int 2
random float 9
random int 6
random float 9
random int 3
random float 9
random int 0
random float 9
random int 0
random float 9
until Dice.DiceComputer.CurrentPlayer == "RED" within 30
expect active DontClickPanel
until RedPin1.PinsComputer.PinCurrentNumber == 3 within 20
expect RedPin1.PinsComputer.pinAtHome == false
screenshot $out/red_moved.png
SCRIPT

launch_to_home "$out/computer_play.ludo" 5
click_logical 960 550 0.8    # home: the PLAY card of the carousel
click_logical 960 580 3.8    # mode selection: VS COMPUTER (its entry's cover stays 3 s)
click_logical 960 800 2      # the entry: PLAY, the fee and the match
click_logical 1591 739 0.5   # YELLOW's die, right of the board by its base

wait_for_script 30 "RED did not move"
[ -s "$out/red_moved.png" ] || fail "no screenshot of the match"
echo "computer_play: ok"
