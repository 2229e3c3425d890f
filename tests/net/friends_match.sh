#!/usr/bin/env bash
# Matches with friends between real processes on the loopback address: a headless host and three
# headless devices play whole seeded matches and end in the same state, and so do a host and a
# device that hold two seats each (`host 4 2`, `join ADDRESS 2`); a device killed mid-match
# starts again and takes its seat back; a host killed mid-match leaves every device with the
# message. Every run is bounded by the scripts' `within` and by `timeout`.
# Usage: friends_match.sh LUDO OUT_DIR
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
pace=20

free_port() {
  local p
  for _ in $(seq 50); do
    p=$((20000 + RANDOM % 30000))
    if ! ss -lun | grep -q ":$p " && ! ss -lun | grep -q ":$((p + 1)) "; then echo "$p"; return; fi
  done
  echo "no free port" >&2
  exit 1
}

# The lines of a script's `print FriendsSession.FriendsSession.state`.
state_of() { awk '/FriendsSession.FriendsSession.state = /{on=1} on{print} on && /"$/{exit}' "$1" | sed 's/^.*state = //'; }

# A device's script: join, play its own seats at once (or after $2 seconds), and report.
device_script() {
  local port=$1 auto=$2 seed=$3 ending=$4
  cat <<S
set FriendsSession.FriendsSession.AutoSeconds $auto
set FriendsSession.FriendsSession.SecretSeed $seed
join 127.0.0.1:$port
until FriendsSession.FriendsSession.stage == "playing" within 60
$ending
S
}
host_script() {
  local port=$1 auto=$2 seed=$3
  cat <<S
set FriendsSession.FriendsSession.AutoSeconds $auto
set FriendsSession.FriendsSession.Discoverable false
set FriendsSession.FriendsSession.Port $port
set FriendsSession.FriendsSession.SecretSeed $seed
host 4
expect FriendsSession.FriendsSession.port == $port
until FriendsSession.FriendsSession.devices == 4 within 60
call FriendsSession.FriendsSession.StartMatch
S
}
play_to_the_end='until FriendsSession.FriendsSession.stage == "over" within 3000
wait 1
print FriendsSession.FriendsSession.state'

run() {  # NAME SCRIPT [more ludo args]: runs in the background; $! is the game's own process
  local name=$1 script=$2
  shift 2
  "$ludo" --script "$script" --data-dir "$out/${data:-$name}" --pace "$pace" "$@" > "$out/$name.out" 2> "$out/$name.err" &
}
# Waits for the runs; a run past the time it may take is stopped, and fails.
wait_all() {
  local deadline=$((SECONDS + 240)) p
  for p in "$@"; do
    while kill -0 "$p" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
    if kill -0 "$p" 2>/dev/null; then kill -KILL "$p"; return 1; fi
    wait "$p" || return 1
  done
}

fail() { echo "FAIL: $*"; for f in "$out"/*.out; do echo "== $f"; tail -n 12 "$f"; done; exit 1; }

# [1] Whole seeded matches: every device ends in the host's state.
for seed in 1 2; do
  port=$(free_port)
  dir="$out/whole$seed"
  mkdir -p "$dir"
  { host_script "$port" 0 "$seed"; echo "$play_to_the_end"; } > "$dir/host.ludo"
  for i in 1 2 3; do device_script "$port" 0 "$seed$i" "$play_to_the_end" > "$dir/dev$i.ludo"; done
  run "whole$seed-host" "$dir/host.ludo" --fresh
  pids=($!)
  sleep 0.3
  for i in 1 2 3; do run "whole$seed-dev$i" "$dir/dev$i.ludo" --fresh; pids+=($!); done
  wait_all "${pids[@]}" || fail "seed $seed: a run failed"

  host_state=$(state_of "$out/whole$seed-host.out")
  [ -n "$host_state" ] || fail "seed $seed: the host printed no state"
  grep -q 'winner \(YELLOW\|RED\|GREEN\|BLUE\)' <<< "$host_state" || fail "seed $seed: no winner"
  for i in 1 2 3; do
    [ "$(state_of "$out/whole$seed-dev$i.out")" == "$host_state" ] || fail "seed $seed: device $i ends elsewhere than the host"
  done
  echo "ok: seed $seed, four devices end in one state"
done

# [2] One device at each end holding two seats, played in turn there: a whole seeded match of four
# seats on two devices, ending in one state.
port=$(free_port)
dir="$out/pairs"
mkdir -p "$dir"
cat > "$dir/host.ludo" <<S
set FriendsSession.FriendsSession.AutoSeconds 0
set FriendsSession.FriendsSession.Discoverable false
set FriendsSession.FriendsSession.Port $port
set FriendsSession.FriendsSession.SecretSeed 3
host 4 2
expect FriendsSession.FriendsSession.seats_here == "YELLOW GREEN"
until FriendsSession.FriendsSession.devices == 2 within 60
expect FriendsSession.FriendsSession.sitting == 4
call FriendsSession.FriendsSession.StartMatch
$play_to_the_end
S
cat > "$dir/dev.ludo" <<S
set FriendsSession.FriendsSession.AutoSeconds 0
set FriendsSession.FriendsSession.SecretSeed 31
join 127.0.0.1:$port 2
until FriendsSession.FriendsSession.stage == "playing" within 60
expect FriendsSession.FriendsSession.seats_here == "RED BLUE"
$play_to_the_end
S
run pairs-host "$dir/host.ludo" --fresh
pids=($!)
sleep 0.3
run pairs-dev "$dir/dev.ludo" --fresh
pids+=($!)
wait_all "${pids[@]}" || fail "two seats a device: a run failed"
host_state=$(state_of "$out/pairs-host.out")
grep -q 'winner \(YELLOW\|RED\|GREEN\|BLUE\)' <<< "$host_state" || fail "two seats a device: no winner"
[ "$(state_of "$out/pairs-dev.out")" == "$host_state" ] || fail "two seats a device: the device ends elsewhere than the host"
grep -q 'device 2 (.*) sits as RED and BLUE' "$out/pairs-host.err" || fail "two seats a device: the device did not sit as RED and BLUE"
echo "ok: two devices of two seats each end in one state"

# [3] A device killed mid-match starts again, takes its seat back and plays the match out.
pace=5
port=$(free_port)
dir="$out/drop"
mkdir -p "$dir"
{ host_script "$port" 0.25 7; echo "$play_to_the_end"; echo 'expect logged "dropped; its seats are auto-played"'; echo 'expect logged "is back for"'; } > "$dir/host.ludo"
for i in 1 2 3; do device_script "$port" 0.25 "7$i" "$play_to_the_end" > "$dir/dev$i.ludo"; done
run drop-host "$dir/host.ludo" --fresh
host_pid=$!
sleep 0.3
run drop-dev1 "$dir/dev1.ludo" --fresh
victim=$!
run drop-dev2 "$dir/dev2.ludo" --fresh; pids=($!)
run drop-dev3 "$dir/dev3.ludo" --fresh; pids+=($!)
for _ in $(seq 100); do grep -q 'the match starts' "$out/drop-host.err" && break; sleep 0.1; done
sleep 3
grep -q ' wins' "$out/drop-host.err" && fail "the match ended before the device was killed"
kill -KILL "$victim"
wait "$victim" 2>/dev/null || true
cat > "$dir/again.ludo" <<S
expect has settings.FriendsSeat
$(device_script "$port" 0.25 79 "$play_to_the_end")
expect has settings.FriendsSeat == false
S
# The host notices the drop (ENet's timeout) and its timer plays the absent seat meanwhile.
for _ in $(seq 150); do grep -q 'dropped; its seats are auto-played' "$out/drop-host.err" && break; sleep 0.1; done
sleep 1
data=drop-dev1 run drop-dev1-again "$dir/again.ludo"
pids+=($! "$host_pid")
wait_all "${pids[@]}" || fail "drop: a run failed"
grep -q '0 failed' "$out/drop-host.out" || fail "drop: the host's checks failed"
grep -q '0 failed' "$out/drop-dev1-again.out" || fail "drop: the device that came back failed a check"
host_state=$(state_of "$out/drop-host.out")
for name in drop-dev1-again drop-dev2 drop-dev3; do
  [ "$(state_of "$out/$name.out")" == "$host_state" ] || fail "drop: $name ends elsewhere than the host"
done
echo "ok: a killed device came back and the match finished in one state"

# [4] A host killed mid-match: every device says the host left.
port=$(free_port)
dir="$out/hostkill"
mkdir -p "$dir"
{ host_script "$port" 0.25 8; echo "$play_to_the_end"; } > "$dir/host.ludo"
ending='until FriendsSession.FriendsSession.stage == "ended" within 200
expect FriendsSession.FriendsSession.message == "The host left the match"'
run hostkill-host "$dir/host.ludo" --fresh
host_pid=$!
sleep 0.3
pids=()
for i in 1 2 3; do device_script "$port" 0.25 "8$i" "$ending" > "$dir/dev$i.ludo"; run "hostkill-dev$i" "$dir/dev$i.ludo" --fresh; pids+=($!); done
for _ in $(seq 100); do grep -q 'the match starts' "$out/hostkill-host.err" && break; sleep 0.1; done
sleep 2
kill -KILL "$host_pid"
wait "$host_pid" 2>/dev/null || true
wait_all "${pids[@]}" || fail "host killed: a device's script failed"
for i in 1 2 3; do grep -q '1 passed, 0 failed' "$out/hostkill-dev$i.out" || fail "host killed: device $i did not say the host left"; done
echo "ok: with the host killed every device says so"
echo "4 passed, 0 failed"
