#!/usr/bin/env bash
# A rewarded video in a real window under Xvfb: a real click on the home panel's reward button
# shows the clip, which runs its 15 seconds in real time and pays 300 coins at its end. The game's
# script waits for the clip, checks that nothing is paid while it plays, and sees the balance and
# the coin badge grow by 300 once it is over.
# Usage: reward_video.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server can be had.
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data"

name=reward_video
first_display=71
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"

cat >"$out/reward_video.ludo" <<SCRIPT
# Waits for the real click of reward_video.sh.
online yes
until active RewardedVideo within 120
expect settings.Coins == 1000
wait 3
screenshot $out/clip.png
expect settings.Coins == 1000
until exists RewardedVideo == false within 20
frames 2
expect settings.Coins == 1300
expect text HomePanel/Coins/CoinText == "1300"
screenshot $out/after.png
SCRIPT

launch_to_home "$out/reward_video.ludo" 7
click_logical 1310 80 1      # home: the reward button left of the coin badge

wait_for_script 40 "the clip did not end after the click"
[ -s "$out/clip.png" ] || fail "no screenshot of the clip"
grep -q "HandleRewardBasedVideoRewarded event received" "$out/data/ludo.log" || fail "no reward in the log"
echo "reward_video: ok"
