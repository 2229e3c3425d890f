#!/usr/bin/env bash
# A machine whose fontconfig knows no font: the game still starts and draws headless, and says once,
# in a clear error line of its log, why its texts are missing.
# Usage: no_font.sh LUDO_BINARY OUT_DIR
set -euo pipefail
ludo=$1
out=$2
rm -rf "$out"
mkdir -p "$out/data"
fail() { echo "no_font: FAIL: $*" >&2; tail -n 20 "$out/data/ludo.log" >&2 || true; exit 1; }

cat >"$out/fonts.conf" <<CONF
<?xml version="1.0"?>
<fontconfig><cachedir>$out/fc-cache</cachedir></fontconfig>
CONF
cat >"$out/no_font.ludo" <<SCRIPT
until active HomePanel within 5
screenshot $out/hub.png
frames 2
screenshot $out/hub2.png
SCRIPT
FONTCONFIG_FILE="$out/fonts.conf" "$ludo" --script "$out/no_font.ludo" --data-dir "$out/data" --fresh \
  >"$out/stdout" 2>"$out/stderr" || fail "the run failed: $(tail -n 3 "$out/stdout")"
[ -s "$out/hub2.png" ] || fail "no screenshot was written"
n=$(grep -c 'error text: no font found through fontconfig (install fonts-dejavu-core)' "$out/data/ludo.log" || true)
[ "$n" -eq 1 ] || fail "the missing font was reported $n times, wanted once"
echo "no_font: reported once, the game ran on"
