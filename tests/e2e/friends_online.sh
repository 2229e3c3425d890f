#!/usr/bin/env bash
# Online rooms in a real window under Xvfb, by mouse, against a Prosody of the test's own on the
# loopback: the home panel's PLAY card, the mode choice's WITH FRIENDS, the ONLINE ROOMS tab, SIGN IN
# (an account made on first use), and HOST ONLINE's 2 SEATS. The game's script checks that the
# account is signed in and the room open on the server with this device in its first seat, and takes
# screenshots of the room at 1280x720 and at 640x360.
# Usage: friends_online.sh LUDO_BINARY OUT_DIR. Skips (exit 0) only when no X server or no Prosody
# can be had.
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data"

name=friends_online
first_display=191
# shellcheck source=lib/xserver.sh
source "$(dirname "$0")/lib/xserver.sh"

tool=${LUDO_TEST_PROSODY:-$(dirname "$ludo")/tests/test_prosody}
[ -x "$tool" ] || fail "no test_prosody at $tool"
"$tool" "$out/prosody.port" 2>"$out/prosody.err" &
prosody_pid=$!
trap 'cleanup; kill "$prosody_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 200); do
  [ -s "$out/prosody.port" ] && break
  if ! kill -0 "$prosody_pid" 2>/dev/null; then
    echo "$name: skipped: $(cat "$out/prosody.err")"
    exit 0
  fi
  sleep 0.1
done
[ -s "$out/prosody.port" ] || fail "the test's Prosody did not start: $(cat "$out/prosody.err")"
port=$(cat "$out/prosody.port")

cat > "$out/online.ludo" <<S
setting username "Window Host"
setting XmppServer "localhost"
setting XmppAddress "127.0.0.1:$port"
setting XmppSelfSigned "localhost"
until OnlineAccount.OnlineAccount.status == "in" within 90
expect OnlineAccount.OnlineAccount.account == "windowhost@localhost"
until active FriendsRoomPanel/Room within 60
until FriendsSession.FriendsSession.sitting == 1 within 10
expect text FriendsRoomPanel/Room/Seat0/Name == "Window Host"
expect text FriendsRoomPanel/Room/RoomLine == "1 of 2 seats taken  -  online, on localhost"
expect active FriendsRoomPanel/FriendsCard
wait 1
screenshot $out/room_1280.png
wait 4
screenshot $out/room_640.png
S

launch_ludo "$out/online.ludo" 3
xdotool windowsize "$wid" 1280 720
sleep 1
read_letterbox
sleep 3
click_logical 960 550 0.8    # home: the PLAY card
click_logical 960 992 1.5    # mode choice: WITH FRIENDS, the band under the three cards
click_logical 1180 210 0.8   # the ONLINE ROOMS tab
click_logical 960 735 0.5    # SIGN IN
for _ in $(seq 1 150); do
  grep -q "signed in to localhost" "$out/data/ludo.log" 2>/dev/null && break
  sleep 0.1
done
grep -q "signed in to localhost" "$out/data/ludo.log" || fail "the game did not sign in"
sleep 1
click_logical 370 555 1      # HOST ONLINE: 2 SEATS
for _ in $(seq 1 100); do
  [ -s "$out/room_1280.png" ] && break
  sleep 0.1
done
[ -s "$out/room_1280.png" ] || fail "no screenshot of the room"
xdotool windowsize "$wid" 640 360
wait_for_script 30 "the script did not end"
[ -s "$out/room_640.png" ] || fail "no screenshot at 640x360"
# Without a secret service the password is in the data folder's file, for this user alone, and
# never in the log.
if [ -f "$out/data/account-passwords" ]; then
  [ "$(stat -c %a "$out/data/account-passwords")" = 600 ] || fail "the password file is readable by others"
  password=$(awk '$1 == "localhost" { print $2 }' "$out/data/account-passwords")
  [ -n "$password" ] || fail "no password kept for the account"
  if grep -qF -- "$password" "$out/data/ludo.log" "$out/ludo.out" "$out/ludo.err"; then fail "the password is in the log"; fi
fi
echo "$name: ok"
