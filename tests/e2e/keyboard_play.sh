#!/usr/bin/env bash
# The game by real key presses in a real window under Xvfb (xdotool, no pointer at all): Tab shows
# the focus and walks the home panel to the PLAY card, Enter opens the modes, Down and Right go to
# VS COMPUTER, Enter opens its entry, Down and Enter on its PLAY start the match; Space rolls YELLOW's die
# twice (a six, then a five), 1 puts the focus on the first token and Enter takes it out, Enter
# again walks it five squares. The game's script checks each step and takes a screenshot with the
# focus ring on the hub and in the match; Alt+Enter then turns the window full screen.
# Usage: keyboard_play.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server can be had.
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data"

name=keyboard_play
first_display=221
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"

cat >"$out/keyboard_play.ludo" <<SCRIPT
# Waits for the real keys of keyboard_play.sh.
until active HomePanel within 60
until active backgroundforinterstital == false within 60
expect focus == ""
until focus == "PlayPage" within 60
screenshot $out/hub_focus.png
until active SelectionPanel within 60
until active ComputerGameEnterPanel within 60
until scene == "ComputerPlay" within 60
frames 2
expect settings.Coins == 700
# YELLOW's turn timer out of the way: only the keys roll and move for YELLOW.
set DiceComputer.timeLeft 1000
random int 6 5
until settings.DatabaseforDice == "650" within 60
until focus == "YellowPin1" within 60
screenshot $out/match_focus.png
until YellowPin1.PinsComputer.PinCurrentNumber == 5 within 60
until logged "window: full screen at" within 60
SCRIPT

# keys...: real presses into the game's window, a little apart.
press() {
  local k
  kill -0 "$ludo_pid" 2>/dev/null || fail "ludo ended before the keys $*: $(tail -n 5 "$out/ludo.out")"
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.3
  done
}
# png: waits for the game's screenshot.
wait_for_shot() {
  for _ in $(seq 1 600); do
    [ -s "$1" ] && { sleep 0.5; return 0; }
    kill -0 "$ludo_pid" 2>/dev/null || fail "ludo ended before it wrote $1: $(tail -n 5 "$out/ludo.out")"
    sleep 0.1
  done
  fail "no screenshot $1 within 60 s"
}

launch_to_home "$out/keyboard_play.ludo" 11
xdotool windowfocus "$wid"
sleep 0.5
press Tab Tab Tab Tab          # the first shows the focus on the profile badge; three more to PLAY
wait_for_shot "$out/hub_focus.png"
press Return                   # the modes; the focus on the way back
press Down Right Return        # VS COMPUTER; its entry's cover stands 3 s
sleep 3.5
press Down Return              # from the level's first choice down to the entry's PLAY
sleep 2
press space                    # a six: YELLOW rolls again
sleep 1
press space                    # a five
sleep 1
press 1
wait_for_shot "$out/match_focus.png"
press Return                   # the six takes the token out
sleep 0.5
press Return                   # the five walks it
sleep 2
press alt+Return
wait_for_script 60 "the match by keys did not go as played"
echo "$name: ok"
