#!/usr/bin/env bash
# Discovery between devices that really are apart: the test makes a network of its own, a bridge
# in a namespace of its own and one namespace per device joined to it by a virtual cable, with
# addresses of the documentation range 198.51.100.0/24 that lead nowhere else. In it a headless
# host opens a room, and a headless device, asking every interface's broadcast address as a
# player's device does, finds the room and joins it by its code; the match is played to the end
# on both, and everything the test made is removed, also when it fails.
# Needs root and `ip`; without them it says so and passes.
# Usage: friends_netns.sh LUDO OUT_DIR
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
if [ "$(id -u)" -ne 0 ] || ! command -v ip > /dev/null || ! ip netns add "ludo-probe-$$" 2> /dev/null; then
  echo "skipped: network namespaces need root and ip"
  echo "0 passed, 0 failed"
  exit 0
fi
ip netns del "ludo-probe-$$"

tag="lz$$"
bridge_ns="$tag-br"
host_ns="$tag-host"
device_ns="$tag-dev"
cleanup() {
  for pid in ${pids:-}; do kill -KILL "$pid" 2> /dev/null || true; done
  for ns in "$host_ns" "$device_ns" "$bridge_ns"; do ip netns del "$ns" 2> /dev/null || true; done
}
trap cleanup EXIT

ip netns add "$bridge_ns"
ip -n "$bridge_ns" link add br0 type bridge
ip -n "$bridge_ns" link set br0 up
n=1
for ns in "$host_ns" "$device_ns"; do
  ip netns add "$ns"
  ip link add "$tag-v$n" netns "$ns" type veth peer name "p$n" netns "$bridge_ns"
  ip -n "$ns" link set "$tag-v$n" name eth0
  ip -n "$ns" addr add "198.51.100.$((n + 10))/24" brd 198.51.100.255 dev eth0
  ip -n "$ns" link set eth0 up
  ip -n "$ns" link set lo up
  ip -n "$bridge_ns" link set "p$n" master br0
  ip -n "$bridge_ns" link set "p$n" up
  n=$((n + 1))
done

cat > "$out/host.ludo" <<S
set FriendsSession.FriendsSession.AutoSeconds 0
set FriendsSession.FriendsSession.SecretSeed 5
host 2
until FriendsSession.FriendsSession.devices == 2 within 60
call FriendsSession.FriendsSession.StartMatch
until FriendsSession.FriendsSession.stage == "over" within 3000
wait 1
print FriendsSession.FriendsSession.state
S
pids=""
ip netns exec "$host_ns" "$ludo" --script "$out/host.ludo" --data-dir "$out/host" --fresh --pace 20 > "$out/host.out" 2> "$out/host.err" &
host_pid=$!
pids="$host_pid"
code=""
for _ in $(seq 100); do
  code=$(sed -n 's/.*friends: room \([A-Z0-9]*\) open on port.*/\1/p' "$out/host.err" | head -n 1)
  [ -n "$code" ] && break
  sleep 0.1
done
[ -n "$code" ] || { echo "FAIL: the host opened no room"; cat "$out/host.err"; exit 1; }

# The device asks as a player's device does: every interface's broadcast address (here, eth0's).
cat > "$out/device.ludo" <<S
set FriendsSession.FriendsSession.DiscoveryTargets ""
set FriendsSession.FriendsSession.AutoSeconds 0
set FriendsSession.FriendsSession.SecretSeed 6
call FriendsSession.FriendsSession.FindRooms
until FriendsSession.FriendsSession.found == 1 within 30
join $code
until FriendsSession.FriendsSession.stage == "playing" within 60
expect FriendsSession.FriendsSession.code == "$code"
until FriendsSession.FriendsSession.stage == "over" within 3000
print FriendsSession.FriendsSession.state
S
ip netns exec "$device_ns" "$ludo" --script "$out/device.ludo" --data-dir "$out/device" --fresh --pace 20 > "$out/device.out" 2> "$out/device.err" &
device_pid=$!
pids="$host_pid $device_pid"
status=0
deadline=$((SECONDS + 200))
for p in $host_pid $device_pid; do
  while kill -0 "$p" 2> /dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
  kill -0 "$p" 2> /dev/null && status=1
  wait "$p" || status=1
done
cat "$out/host.out" "$out/device.out"
state_of() { awk '/FriendsSession.FriendsSession.state = /{on=1} on{print} on && /"$/{exit}' "$1" | sed 's/^.*state = //'; }
[ $status -eq 0 ] || { echo "FAIL: a run failed"; exit 1; }
[ -n "$(state_of "$out/host.out")" ] && [ "$(state_of "$out/host.out")" == "$(state_of "$out/device.out")" ] ||
  { echo "FAIL: the device ends elsewhere than the host"; exit 1; }
grep -q 'device 2 (.*) sits' "$out/host.err" || { echo "FAIL: no device sat"; exit 1; }
echo "ok: a device in its own namespace found room $code on the bridge and played it out"
echo "1 passed, 0 failed"
