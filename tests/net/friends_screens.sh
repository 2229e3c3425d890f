#!/usr/bin/env bash
# The match with friends as two players reach it, each game headless in its own process on the
# loopback address: the mode choice's "WITH FRIENDS", HOST A ROOM with two seats (START refused
# while nobody else sits), the other device finding the room on the network and joining it by the
# list (asking for two seats there and getting the one that is free), the match screen on both,
# an emoji sent each way through the emoji panel (it shows in the bubble of its sender's seat on
# both), a roll by a tap on the die, and the ways home: the host's HOME, and on the other device
# the panel that says the host closed the room, with its own HOME.
# Usage: friends_screens.sh LUDO OUT_DIR
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out"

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

cat > "$out/host.ludo" <<S
setting username "Host One"
set FriendsSession.FriendsSession.Port $port
set FriendsSession.FriendsSession.DiscoveryPort $find_port
set FriendsSession.FriendsSession.DiscoveryTargets "127.255.255.255"
set FriendsSession.FriendsSession.AutoSeconds 1
until active HomePanel within 5
tap PlayPage
tap SelectionPanel/WithFriends
expect active FriendsRoomPanel/Choose
tap FriendsRoomPanel/Choose/HostCard/TwoSeats
expect active FriendsRoomPanel/Room
expect text FriendsRoomPanel/Room/RoomCode ~ "[ACDEFGHJKMNPQRTUVWXY34679]{5}"
tap FriendsRoomPanel/Room/StartButton
expect text FriendsRoomPanel/StatusText == "The match cannot start yet: a friend's device must sit first"
until FriendsSession.FriendsSession.devices == 2 within 60
wait 0.5
expect text FriendsRoomPanel/Room/Seat1/Name == "Friend Two"
tap FriendsRoomPanel/Room/StartButton
until scene == "FriendsPlay" within 5
wait 0.5
expect text Yellowplayer/SeatName == "Host One"
expect text Redplayer/SeatName == "Friend Two"
tap EmojiButton
expect active Emojipanel
tap Emojipanel/Frame/Emoji3
expect active Emojipanel == false
until active EmojiBubbleYellow within 2
expect EmojiBubbleYellow/Emoji.Image.sprite == "emoji/3"
until active EmojiBubbleRed within 20
expect EmojiBubbleRed/Emoji.Image.sprite == "emoji/5"
until Dice.FriendsDice.takes_roll within 5
tap Dice
until FriendsSession.FriendsSession.rolls >= 1 within 5
until FriendsSession.FriendsSession.step >= 12 within 200
tap LeaveMatch
until scene == "SplashScreen" within 5
expect FriendsSession.FriendsSession.stage == "none"
S
cat > "$out/device.ludo" <<S
setting username "Friend Two"
set FriendsSession.FriendsSession.DiscoveryPort $find_port
set FriendsSession.FriendsSession.DiscoveryTargets "127.255.255.255:$find_port"
set FriendsSession.FriendsSession.AutoSeconds 1
until active HomePanel within 5
tap PlayPage
tap SelectionPanel/WithFriends
expect text FriendsRoomPanel/SeatsHere/Caption == "ON THIS DEVICE: 1 SEAT"
tap FriendsRoomPanel/SeatsHere
expect text FriendsRoomPanel/SeatsHere/Caption == "ON THIS DEVICE: 2 SEATS"
until active FriendsRoomPanel/Choose/JoinCard/Found0 within 30
expect text FriendsRoomPanel/Choose/JoinCard/Found0/Caption ~ "Host One  [A-Z0-9]{5}  1/2 seats"
tap FriendsRoomPanel/Choose/JoinCard/Found0
until active FriendsRoomPanel/Room within 10
expect active FriendsRoomPanel/Room/StartButton == false
expect active FriendsRoomPanel/SeatsHere == false
expect FriendsSession.FriendsSession.SeatsWanted == 2
until FriendsSession.FriendsSession.seats_here == "RED" within 5
until scene == "FriendsPlay" within 60
until active EmojiBubbleYellow within 20
expect EmojiBubbleYellow/Emoji.Image.sprite == "emoji/3"
tap EmojiButton
tap Emojipanel/Frame/Emoji5
until active EmojiBubbleRed within 2
until active LeftPanel within 300
expect text LeftPanel/PrizeText == "The host closed the room"
tap LeftPanel/Home
until scene == "SplashScreen" within 5
S

"$ludo" --script "$out/host.ludo" --data-dir "$out/host" --fresh > "$out/host.out" 2> "$out/host.err" &
host=$!
"$ludo" --script "$out/device.ludo" --data-dir "$out/device" --fresh > "$out/device.out" 2> "$out/device.err" &
device=$!
deadline=$((SECONDS + 400))
status=0
for p in $host $device; do
  while kill -0 "$p" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
  if kill -0 "$p" 2>/dev/null; then kill -KILL "$p"; status=1; fi
  wait "$p" || status=1
done
cat "$out/host.out" "$out/device.out"
[ $status -eq 0 ] || { echo "FAIL"; exit 1; }
