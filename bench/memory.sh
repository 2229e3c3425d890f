#!/usr/bin/env bash
# Peak resident memory (VmHWM) of a running pass-and-play match in a window against the bare SDL2
# program, both under the same X server for the same number of frames.
# Usage: bench/memory.sh [BUILD_DIR] [FRAMES]   (default: build, 600 frames = 10 s)
# Needs Xvfb (scripts/setup) unless DISPLAY is set. Prints both peaks and the ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
frames=${2:-600}
ludo=$build/ludo
bare=$build/bench/bare_sdl
[ -x "$ludo" ] && [ -x "$bare" ] || { echo "memory.sh: build ludo and bare_sdl in $build first" >&2; exit 1; }

xvfb_pid=""
work=$(mktemp -d)
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
# shellcheck source=xserver.sh
source "$root/bench/xserver.sh"

# The peak of a process, read from /proc until it ends (VmHWM only grows).
peak_kb() {
  "$@" >/dev/null 2>&1 &
  local pid=$! peak=0 v
  while kill -0 "$pid" 2>/dev/null; do
    v=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$v" ] && [ "$v" -gt "$peak" ] && peak=$v
    sleep 0.05
  done
  wait "$pid" || { echo "memory.sh: $1 failed" >&2; exit 1; }
  echo "$peak"
}

match=$(peak_kb "$ludo" --scene PlayerScene --frames "$frames" --data-dir "$work/data" --fresh)
bare_peak=$(peak_kb "$bare" "$frames")
awk -v m="$match" -v b="$bare_peak" 'BEGIN {
  printf "peak resident: match %.1f MB, bare SDL2 %.1f MB, ratio %.2f\n", m / 1024, b / 1024, m / b }'
