#!/usr/bin/env bash
# A whole four-seat match written to a real settings file on a slow disk: every fsync and
# fdatasync delayed SLOW_DISK_MS (default 30) milliseconds by a preloaded shim
# (bench/slow_disk_shim.c). Prints match_bench's on-disk match: its longest frame in real time,
# the frames over 20 ms, and the syncs the match made.
# Usage: bench/slow_disk.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ -x "$build/bench/match_bench" ] || { echo "slow_disk.sh: build match_bench in $build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/slow_disk_shim.so" "$root/bench/slow_disk_shim.c" -ldl
LD_PRELOAD="$work/slow_disk_shim.so" "$build/bench/match_bench" --benchmark_filter=OnDisk
