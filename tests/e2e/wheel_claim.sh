#!/usr/bin/env bash
# The prize wheel with real pointer clicks in a real window under Xvfb: from the home panel the
# carousel's second dot and its SPIN WHEEL card, then SPIN, CLAIM when the prize shows, and the
# close control back to the hub. The game's script follows along, takes the screenshots (wheel at
# rest, mid-spin, prize shown) and checks that the home panel shows the grown balance.
# Usage: wheel_claim.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server can be had.
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data"

name=wheel_claim
first_display=161
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"

cat >"$out/wheel_claim.ludo" <<SCRIPT
# Follows the real clicks of wheel_claim.sh.
online yes
until scene == "SpinWheel" within 120
frames 2
expect active SpinButton
screenshot $out/wheel_rest.png
until WheelManager.WheelManager.busy == true within 60
wait 1.2
screenshot $out/wheel_spin.png
until active ClaimButton within 10
wait 1.3
screenshot $out/wheel_prize.png
until active ClaimedNote within 60
until scene == "SplashScreen" within 60
until active HomePanel within 10
frames 2
expect settings.Coins > 1000
expect text HomePanel/Coins/CoinText == settings.Coins
expect settings.Day != "NoSpinYet"
screenshot $out/home.png
SCRIPT

launch_to_home "$out/wheel_claim.ludo" 11
click_logical 960 808 1.2     # home: the carousel's second dot
click_logical 960 550 1.5     # the SPIN WHEEL card
click_logical 1650 480 6.0    # SPIN: 3 s of spin, 1 s of settling, 1 s of the prize growing
click_logical 960 996 1.0     # CLAIM
click_logical 1830 80 0.5     # the close control, back to the hub

wait_for_script 30 "the hub did not come back after the close click"
for shot in wheel_rest wheel_spin wheel_prize home; do
  [ -s "$out/$shot.png" ] || fail "no screenshot $shot.png"
done
echo "wheel_claim: ok"
