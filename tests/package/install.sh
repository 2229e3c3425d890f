#!/usr/bin/env bash
# `cmake --install` into a prefix of the user's choice (under a DESTDIR): the binary, the desktop
# entry pointing at it, the icons at every size, the metainfo, the man page, and the copyright and
# changelog where the build installs them; and the installed binary runs.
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
if grep -q '^LUDO_INSTALL_DOCS:BOOL=ON$' "$build/CMakeCache.txt"; then
  doc=$out/root$prefix/share/doc/ludo-zorvane
  [ -f "$doc/copyright" ] && [ -f "$doc/changelog.gz" ] || fail "no copyright or changelog under share/doc"
  zcat "$doc/changelog.gz" | head -n 1 | grep -q "^ludo-zorvane (${expected##* }-" || fail "the changelog is not this version's"
fi
[ "$("$out/root$prefix/games/ludo" --version)" = "$expected" ] || fail "the installed ludo --version is wrong"
echo "install: complete under $prefix"
