#!/usr/bin/env bash
# `cmake --install` into a prefix of the user's choice (under a DESTDIR): the binary, the desktop
# entry pointing at it, the icons at every size, the metainfo and the man page; and the installed
# binary runs.
# Usage: install.sh BUILD_DIR OUT_DIR APP_ID "NAME VERSION"
set -euo pipefail
build=$1
out=$2
id=$3
expected=$4
name=install
source "$(dirname "$0")/lib/installed.sh"
rm -rf "$out"
mkdir -p "$out"

prefix=/opt/ludo-test
DESTDIR="$out/root" cmake --install "$build" --prefix "$prefix" >"$out/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$out/install.log")"
check_tree "$out/root" "$prefix" games "$id"
outside=$(cd "$out/root" && find . -type f ! -path ".$prefix/*")
[ -z "$outside" ] || fail "files outside the prefix: $outside"
[ "$("$out/root$prefix/games/ludo" --version)" = "$expected" ] || fail "the installed ludo --version is wrong"
echo "install: complete under $prefix"
