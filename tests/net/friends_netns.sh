#!/usr/bin/env bash
# Discovery between devices that really are apart: the test makes a network of its own, a bridge
# in a namespace of its own and one namespace per device joined to it by a virtual cable, with
# addresses of the documentation range 198.51.100.0/24 that lead nowhere else. On it, twice, a
# headless host opens a room and a headless device finds the room, joins it by its code and plays
# the match out; both end in one state.
#   [1] By UDP broadcast, the device asking every interface's broadcast address as a player's
#       device does. DNS-SD is asked for too, on a system bus that is not there: each game says
#       once that it goes by broadcast alone.
#   [2] By DNS-SD with the broadcast off on both: each namespace has a D-Bus system bus and an
#       Avahi daemon of its own (the bus's socket in a temporary folder, named to the games by
#       DBUS_SYSTEM_BUS_ADDRESS; the daemon's configuration written here, its run folder private
#       to it), which publish and browse on the bridge alone.
# Everything the test made (namespaces, the processes in them, the temporary folder) is removed,
# also when it fails. Needs root and `ip` (and for [2] dbus-daemon and avahi-daemon); without them
# it says what it skips.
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
# Sockets want a short path: the buses' live here, not under the build folder.
tmp=$(mktemp -d /tmp/ludo-netns.XXXXXX)
pids=""
cleanup() {
  local ns p
  for p in $pids; do
    kill -KILL "$p" 2> /dev/null || true
    wait "$p" 2> /dev/null || true
  done
  for ns in "$host_ns" "$device_ns" "$bridge_ns"; do
    for p in $(ip netns pids "$ns" 2> /dev/null); do kill -KILL "$p" 2> /dev/null || true; done
  done
  for ns in "$host_ns" "$device_ns" "$bridge_ns"; do ip netns del "$ns" 2> /dev/null || true; done
  rm -rf "$tmp"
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

state_of() { awk '/FriendsSession.FriendsSession.state = /{on=1} on{print} on && /"$/{exit}' "$1" | sed 's/^.*state = //'; }
fail() { echo "FAIL: $*"; for f in "$out"/*.out "$out"/*.err; do echo "== $f"; tail -n 15 "$f"; done; exit 1; }

# play CASE SETUP: a host in its namespace and a device in its own, each with the script lines
# SETUP first and DBUS_SYSTEM_BUS_ADDRESS as the case sets it (bus_host, bus_device).
play() {
  local name=$1 setup=$2 code="" status=0 p deadline
  cat > "$out/$name-host.ludo" <<S
$setup
set FriendsSession.FriendsSession.AutoSeconds 0
set FriendsSession.FriendsSession.SecretSeed 5
host 2
until FriendsSession.FriendsSession.devices == 2 within 60
call FriendsSession.FriendsSession.StartMatch
until FriendsSession.FriendsSession.stage == "over" within 3000
wait 1
print FriendsSession.FriendsSession.state
S
  DBUS_SYSTEM_BUS_ADDRESS=$bus_host ip netns exec "$host_ns" "$ludo" --script "$out/$name-host.ludo" --data-dir "$out/$name-host" \
    --fresh --pace 20 > "$out/$name-host.out" 2> "$out/$name-host.err" &
  local host_pid=$!
  pids="$pids $host_pid"
  for _ in $(seq 100); do
    code=$(sed -n 's/.*friends: room \([A-Z0-9]*\) open on port.*/\1/p' "$out/$name-host.err" | head -n 1)
    [ -n "$code" ] && break
    sleep 0.1
  done
  [ -n "$code" ] || fail "$name: the host opened no room"
  # The device asks as a player's device does: every interface's broadcast address (here, eth0's).
  cat > "$out/$name-device.ludo" <<S
$setup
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
  DBUS_SYSTEM_BUS_ADDRESS=$bus_device ip netns exec "$device_ns" "$ludo" --script "$out/$name-device.ludo" \
    --data-dir "$out/$name-device" --fresh --pace 20 > "$out/$name-device.out" 2> "$out/$name-device.err" &
  local device_pid=$!
  pids="$pids $device_pid"
  deadline=$((SECONDS + 200))
  for p in $host_pid $device_pid; do
    while kill -0 "$p" 2> /dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
    kill -0 "$p" 2> /dev/null && status=1
    wait "$p" || status=1
  done
  [ $status -eq 0 ] || fail "$name: a run failed"
  [ -n "$(state_of "$out/$name-host.out")" ] && [ "$(state_of "$out/$name-host.out")" == "$(state_of "$out/$name-device.out")" ] ||
    fail "$name: the device ends elsewhere than the host"
  grep -q 'device 2 (.*) sits' "$out/$name-host.err" || fail "$name: no device sat"
}

# [1] Broadcast; DNS-SD asked for on a bus that does not answer.
bus_host="unix:path=$tmp/no-bus"
bus_device=$bus_host
play broadcast "set FriendsSession.FriendsSession.DnsSd true"
for side in host device; do
  [ "$(grep -c 'DNS-SD is not available here' "$out/broadcast-$side.err")" -eq 1 ] ||
    fail "broadcast: the $side did not say once that DNS-SD is not there"
done
echo "ok: a device in its own namespace found the room by broadcast and played it out"
passed=1

# [2] DNS-SD alone.
if ! command -v dbus-daemon > /dev/null || ! command -v avahi-daemon > /dev/null; then
  echo "skipped: DNS-SD between namespaces needs dbus-daemon and avahi-daemon"
  echo "$passed passed, 0 failed"
  exit 0
fi
start_daemons() {  # NS NAME: a system bus and an Avahi daemon in NS; prints the bus's address
  local ns=$1 name=$2 dir="$tmp/$2"
  mkdir -p "$dir"
  cat > "$dir/bus.conf" <<C
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$dir/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
C
  cat > "$dir/avahi.conf" <<C
[server]
host-name=ludo-$name
use-ipv4=yes
use-ipv6=no
allow-interfaces=eth0
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
C
  ip netns exec "$ns" dbus-daemon --config-file="$dir/bus.conf" --nofork --nopidfile > "$out/$name-bus.log" 2>&1 &
  pids="$pids $!"
  for _ in $(seq 50); do [ -S "$dir/bus" ] && break; sleep 0.1; done
  [ -S "$dir/bus" ] || fail "the $name namespace's system bus did not start"
  # The daemon's run folder (its pid file, its socket) is a tmpfs of its own mount namespace, so
  # two daemons on one machine do not meet, and nothing is left on the machine's /run.
  DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/bus" ip netns exec "$ns" sh -c \
    "mount -t tmpfs ludo-avahi /run && mkdir /run/avahi-daemon && exec avahi-daemon -f '$dir/avahi.conf' --no-drop-root --no-chroot --no-rlimits" \
    > "$out/$name-avahi.log" 2>&1 &
  pids="$pids $!"
  for _ in $(seq 100); do grep -q 'Server startup complete' "$out/$name-avahi.log" && break; sleep 0.1; done
  grep -q 'Server startup complete' "$out/$name-avahi.log" || fail "the $name namespace's Avahi daemon did not start"
}
start_daemons "$host_ns" host
start_daemons "$device_ns" device
bus_host="unix:path=$tmp/host/bus"
bus_device="unix:path=$tmp/device/bus"
play dns-sd "set FriendsSession.FriendsSession.DnsSd true
set FriendsSession.FriendsSession.Broadcast false"
grep -q 'dns-sd: published "Ludo Zorvane room ' "$out/dns-sd-host.err" || fail "dns-sd: the host did not say it published the room"
grep -q 'DNS-SD is not available' "$out/dns-sd-host.err" "$out/dns-sd-device.err" && fail "dns-sd: a game did not reach its namespace's daemon"
echo "ok: with the broadcast off, a device found the room by DNS-SD and played it out"
echo "$((passed + 1)) passed, 0 failed"
