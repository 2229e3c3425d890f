#!/usr/bin/env bash
# `ludo --version`: exactly the name and version the build was given, on stdout, exit status 0,
# nothing on stderr; and the first line a run writes to its log carries the same text.
# Usage: version.sh LUDO_BINARY "NAME VERSION" OUT_DIR
set -euo pipefail
ludo=$1
expected=$2
out=$3
rm -rf "$out"
mkdir -p "$out/data"
fail() { echo "version: FAIL: $*" >&2; exit 1; }

status=0
"$ludo" --version >"$out/stdout" 2>"$out/stderr" || status=$?
[ "$status" -eq 0 ] || fail "--version exited with $status"
[ "$(cat "$out/stdout")" = "$expected" ] || fail "--version printed \"$(cat "$out/stdout")\", wanted \"$expected\""
[ ! -s "$out/stderr" ] || fail "--version wrote to stderr: $(cat "$out/stderr")"

printf 'frames 1\n' >"$out/one.ludo"
"$ludo" --script "$out/one.ludo" --data-dir "$out/data" --fresh >/dev/null 2>&1 || fail "a one-frame script failed"
first=$(head -n 1 "$out/data/ludo.log")
[[ $first == *"app: $expected" ]] || fail "the log's first line is \"$first\", wanted it to end with \"app: $expected\""
echo "version: $expected"
