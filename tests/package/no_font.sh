#!/usr/bin/env bash
# A machine whose fontconfig knows no font: the game still starts and draws headless, and says once,
# in a clear error line of its log, why its texts are missing. A machine with the Latin font but
# without the Noto fonts: a language of another script is shown in English, and the log says why.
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

# Only DejaVu Sans: Hindi asked for, English shown.
dejavu=$(dirname "$(fc-match -f '%{file}' 'DejaVu Sans')")
cat >"$out/latin.conf" <<CONF
<?xml version="1.0"?>
<fontconfig><dir>$dejavu</dir><cachedir>$out/fc-cache-latin</cachedir></fontconfig>
CONF
cat >"$out/latin.ludo" <<SCRIPT
until active HomePanel within 5
expect text PlayPage/Title == "PLAY"
SCRIPT
mkdir -p "$out/latin"
FONTCONFIG_FILE="$out/latin.conf" "$ludo" --script "$out/latin.ludo" --data-dir "$out/latin" --fresh --language hi \
  >"$out/latin.stdout" 2>&1 || fail "the run in Hindi without its font failed: $(tail -n 3 "$out/latin.stdout")"
grep -q 'error text: no font for the Devanagari script of hi found through fontconfig (install fonts-noto-core): the game speaks English' \
  "$out/latin/ludo.log" || fail "the missing Devanagari font was not reported: $(grep -E 'text:|i18n:' "$out/latin/ludo.log")"
echo "no_font: reported once, the game ran on; a language without its font spoke English and said why"
