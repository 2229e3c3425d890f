#!/usr/bin/env bash
# A match with friends in two real windows under Xvfb, played by mouse: the host's window clicks
# the home panel's PLAY card, the mode choice's WITH FRIENDS and HOST A ROOM's 2 SEATS; the other
# window clicks the same way in and then the room it finds on this machine; the host clicks START,
# and the two windows roll their dice by clicks, turn by turn. Each game's script checks that the
# match is on, that the rolls were the clicks', and that both windows show one match.
# Usage: friends_play.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server can be had.
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data" "$out/data2"

name=friends_play
first_display=161
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"
guest_pid=""
trap 'cleanup; [ -n "$guest_pid" ] && kill "$guest_pid" 2>/dev/null || true' EXIT

free_port() {
  local p
  for _ in $(seq 50); do
    p=$((20000 + RANDOM % 30000))
    if ! ss -lun | grep -q ":$p "; then echo "$p"; return; fi
  done
  exit 1
}
port=$(free_port)
find_port=$(free_port)
# Both look for rooms on this machine only; nobody's timer plays within the test.
setup="set FriendsSession.FriendsSession.Port $port
set FriendsSession.FriendsSession.DiscoveryPort $find_port
set FriendsSession.FriendsSession.DiscoveryTargets \"127.255.255.255\"
set FriendsSession.FriendsSession.DnsSd false
set FriendsSession.FriendsSession.TurnSeconds 60
set FriendsSession.FriendsSession.AutoSeconds 60"
# The seeds' dice are 4 5 4 4: no six, so every turn is one click. The clicks come well within the
# 60 s the timers give, so all four rolls are clicks.
ending='until FriendsSession.FriendsSession.rolls >= 4 within 50
wait 3
print FriendsSession.FriendsSession.state
expect FriendsSession.FriendsSession.rolled == "4 5 4 4"
expect FriendsSession.FriendsSession.stage == "playing"'
cat > "$out/host.ludo" <<S
setting username "Host Window"
set FriendsSession.FriendsSession.SecretSeed 7
$setup
until scene == "FriendsPlay" within 120
$ending
screenshot $out/host.png
S
cat > "$out/guest.ludo" <<S
setting username "Guest Window"
set FriendsSession.FriendsSession.SecretSeed 4
$setup
until scene == "FriendsPlay" within 120
$ending
screenshot $out/guest.png
S

# The windows side by side, each 800 x 450: a click lands on the window it is meant for.
place() {  # wid x y
  xdotool windowsize "$1" 800 450
  xdotool windowmove "$1" "$2" "$3"
  sleep 1
}
launch_ludo "$out/host.ludo" 1
host_wid=$wid
place "$host_wid" 0 0
wid=$host_wid
read_letterbox
host_geom="$scale $ox $oy"
sleep 4
click_logical 960 550 0.8    # home: the PLAY card
click_logical 960 992 1.5    # mode choice: WITH FRIENDS, the band under the three cards
click_logical 520 520 1.5    # HOST A ROOM: 2 SEATS

SDL_AUDIODRIVER=dummy "$ludo" --script "$out/guest.ludo" --window --data-dir "$out/data2" --fresh --seed 2 \
  > "$out/guest.out" 2> "$out/guest.err" &
guest_pid=$!
guest_wid=""
for _ in $(seq 1 200); do
  grep -q "window: open" "$out/data2/ludo.log" 2>/dev/null && break
  sleep 0.1
done
for _ in $(seq 1 200); do
  guest_wid=$(xdotool search --name "Ludo Zorvane" 2>/dev/null | grep -vx "$host_wid" | head -n 1 || true)
  [ -n "$guest_wid" ] && break
  sleep 0.1
done
[ -n "$guest_wid" ] || fail "the second window did not show"
place "$guest_wid" 800 500
wid=$guest_wid
read_letterbox
read -r gscale gox goy <<< "$scale $ox $oy"
guest() {  # x y [wait]: a click in the guest's window
  wid=$guest_wid
  read -r scale ox oy <<< "$gscale $gox $goy"
  click_logical "$@"
}
host() {
  wid=$host_wid
  read -r scale ox oy <<< "$host_geom"
  click_logical "$@"
}
sleep 4
guest 960 550 0.8            # home: the PLAY card
guest 960 992 3              # WITH FRIENDS: the room panel looks for rooms
guest 1400 465 3             # JOIN: the first room found, the host's
host 1180 870 4              # the host's START: both load the match
for turn in 1 2; do
  host 1591 739 4.5          # YELLOW's die, right of the board by its base; the roll and the pass
  guest 329 341 4.5          # RED's die, left of the board by its base
done

wait_for_script 60 "the host's script did not end"
status=0
wait "$guest_pid" || status=$?
guest_pid=""
[ "$status" = 0 ] || fail "the guest's script failed: $(tail -n 5 "$out/guest.out")"
state_of() { awk '/FriendsSession.FriendsSession.state = /{on=1} on{print} on && /"$/{exit}' "$1" | sed 's/^.*state = //'; }
[ -n "$(state_of "$out/ludo.out")" ] || fail "the host printed no state"
[ "$(state_of "$out/ludo.out")" == "$(state_of "$out/guest.out")" ] || fail "the windows show different matches"
echo "$name: ok"
