#!/usr/bin/env bash
# Real pointer drags in a real window under Xvfb (xdotool mousedown, mousemove, mouseup):
#   1. a swipe that starts on the home carousel's PLAY card moves the carousel a page on and opens
#      nothing;
#   2. in the settings panel, a drag of the sound slider moves the slider and leaves the carousel
#      behind the panel on its page;
#   3. a click on the first indicator, then clicks through to a four-seat match (QUICK PLAY), where
#      clicks on the die play the first turns of YELLOW, GREEN and RED.
# The game's script waits for each step and checks what it left.
# Usage: hub_drag.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server can be had.
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data"

name=hub_drag
first_display=101
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"

cat >"$out/hub_drag.ludo" <<SCRIPT
# Waits for the real drags and clicks of hub_drag.sh.
setting SoundSavedValue 1.0
until active HomePanel within 60
until CarouselScrollbar.Scrollbar.value > 0.45 within 60
expect active SelectionPanel == false
until active SettingPanel within 60
until settings.SoundSavedValue < 0.3 within 60
frames 60
expect CarouselScrollbar.Scrollbar.value > 0.49
expect CarouselScrollbar.Scrollbar.value < 0.51
screenshot $out/settings.png
until scene == "PlayerScene" within 60
# Auto-play off (once the match has started): only the clicks on the die roll.
frames 2
set Dice.Dice.AutoClick false
random int 3 3 3
until Dice.Dice.CurrentPlayer == "GREEN" within 60
until Dice.Dice.CurrentPlayer == "RED" within 60
until Dice.Dice.CurrentPlayer == "BLUE" within 60
expect settings.Coins == 800
screenshot $out/match.png
SCRIPT

launch_to_home "$out/hub_drag.ludo" 5
drag_logical 960 550 260 550      # 1. from the PLAY card to the left: the next page
click_logical 1840 80 0.8         # 2. the settings button
drag_logical 1130 393 900 393     #    the sound slider, over the carousel
xdotool key Escape                #    the back key closes the panel
sleep 0.5
click_logical 848 808 1.5         # 3. the first indicator: back to the PLAY card
click_logical 960 550 0.8         #    PLAY
click_logical 380 580 0.8         #    PASS & PLAY
click_logical 1195 710 2          #    QUICK PLAY: four seats
# The die of each seat. The camera, turned a quarter clockwise, shows 7.7 world units over the
# 1080 of the screen, centred on the board at (0, 1): YELLOW's die at (-1.42, -3.5) lies right of
# the board, low; GREEN's at (-1.42, 5.5) left, low; RED's at (1.4, 5.5) left, high. A 3 moves
# nothing from the base, so the turn passes about 2.5 s after the roll.
click_logical 1591 739 4
click_logical 329 739 4
click_logical 329 344 4

wait_for_script 30 "the script did not end"
[ -s "$out/match.png" ] || fail "no screenshot of the match"
echo "hub_drag: ok"
