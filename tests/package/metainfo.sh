#!/usr/bin/env bash
# The metainfo's release history as read from a Debian changelog (versions, dates of their first
# upload, items; lines it cannot read stop the configuration), and a configuration that gives a
# web page and screenshot address: the metainfo names them, escaped, and validates.
# Usage: metainfo.sh SOURCE_DIR OUT_DIR APP_ID
set -euo pipefail
src=$(cd "$1" && pwd)
out=$2
id=$3
name=metainfo
fail() { echo "$name: FAIL: $*" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"

# read_releases CHANGELOG: prints the newest version, its date and the <release> elements, or
# fails with the reader's message.
read_releases() {
  cat >"$out/read.cmake" <<CMAKE
cmake_minimum_required(VERSION 3.20)
include($src/packaging/releases.cmake)
ludo_read_releases("$1" newest xml date)
file(WRITE "$out/releases.out" "\${newest} \${date}\n\${xml}")
CMAKE
  cmake -P "$out/read.cmake" >"$out/read.log" 2>&1
}

# Two upstream versions, the newer with two uploads and an epoch, items that run over two lines and
# hold what XML or a CMake list would take for their own.
cat >"$out/changelog" <<'LOG'
ludo-zorvane (1:1.1.0-2) unstable; urgency=medium

  * Rebuilt; nothing changed.

 -- Someone <someone@example.org>  Mon, 11 Jan 2027 09:30:00 +0100

ludo-zorvane (1:1.1.0-1) unstable; urgency=low

  * Tokens <move> faster & the die
    rolls [quicker]; really.

 -- Someone <someone@example.org>  Fri,  8 Jan 2027 18:00:00 +0000

ludo-zorvane (1.0.0-1) unstable; urgency=medium

  * First release.

 -- Someone <someone@example.org>  Wed, 23 Dec 2026 12:00:00 +0000
LOG
read_releases "$out/changelog" || fail "a good changelog was refused: $(cat "$out/read.log")"
cat >"$out/releases.want" <<'XML'
1.1.0 2027-01-08
    <release version="1.1.0" date="2027-01-08">
      <description>
        <ul>
          <li>Rebuilt; nothing changed.</li>
          <li>Tokens &lt;move&gt; faster &amp; the die rolls [quicker]; really.</li>
        </ul>
      </description>
    </release>
    <release version="1.0.0" date="2026-12-23">
      <description>
        <ul>
          <li>First release.</li>
        </ul>
      </description>
    </release>
XML
diff -u "$out/releases.want" "$out/releases.out" >&2 || fail "the releases read from the changelog differ (above)"

# Lines it cannot read: each stops the configuration, naming the line.
while IFS='|' read -r what text line; do
  printf '%b' "$text" >"$out/bad-changelog"
  if read_releases "$out/bad-changelog"; then
    fail "$what: read as $(cat "$out/releases.out")"
  fi
  grep -q "bad-changelog${line}" "$out/read.log" || fail "$what: the message names no line ${line}: $(cat "$out/read.log")"
done <<'CASES'
an empty file||
a version that is none|ludo-zorvane (1.0\"/>) unstable; urgency=medium\n|:1
a trailer without a date|ludo-zorvane (1.0.0-1) unstable; urgency=medium\n\n  * x\n\n -- Someone <s@example.org>\n|:5
a month with no name|ludo-zorvane (1.0.0-1) unstable; urgency=medium\n\n  * x\n\n -- Someone <s@example.org>  Wed, 23 Dez 2026 12:00:00 +0000\n|:5
an entry without its trailer|ludo-zorvane (1.0.0-1) unstable; urgency=medium\n\n  * x\n|
CASES

# A web page and screenshots given at configure time: named, escaped, valid.
cmake -S "$src" -B "$out/build" -DBUILD_TESTING=OFF -DLUDO_BENCH=OFF \
      "-DLUDO_HOMEPAGE=https://games.example.org/ludo?from=menu&lang=en" \
      -DLUDO_SCREENSHOT_URL=https://games.example.org/ludo/shots >"$out/configure.log" 2>&1 ||
  fail "configuring with addresses failed: $(tail -n 5 "$out/configure.log")"
metainfo=$out/build/packaging/$id.metainfo.xml
grep -qF '<url type="homepage">https://games.example.org/ludo?from=menu&amp;lang=en</url>' "$metainfo" ||
  fail "no escaped homepage in $metainfo"
for shot in hub match; do
  grep -qF "<image>https://games.example.org/ludo/shots/$shot.png</image>" "$metainfo" || fail "no $shot screenshot"
done
# --no-net: the addresses are made up, and tests reach nothing beyond this machine.
appstreamcli validate --pedantic --no-net "$metainfo" >"$out/validate.log" 2>&1 ||
  fail "appstreamcli validate --pedantic: $(cat "$out/validate.log")"
echo "metainfo: releases read from a changelog, addresses named when given"
