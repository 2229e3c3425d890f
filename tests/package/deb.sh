#!/usr/bin/env bash
# The Debian packages as dpkg-buildpackage makes them from a copy of the source tree
# (packaging/dpkg_build.sh, without the tests):
# - a build without compiler warnings, hardened: a PIE bound now, with the stack protector and
#   fortified functions in the binary, and its debug symbols in the -dbgsym package;
# - the control fields and the library dependencies, the files, the machine-readable copyright;
# - lintian --pedantic on the .changes (source and both packages): no error and no warning; the
#   informational tags are printed;
# - desktop-file-validate, appstreamcli validate --pedantic on the metainfo, with the release of
#   this version from the changelog;
# - the man page: no complaint from man, the sections a player looks for, every option of --help
#   and every variable the game reads;
# - the unpacked binary: --version, and a short headless match started outside the trees;
# - reproducible: a second build in another folder, later, under another time zone, locale and
#   umask, gives the same files byte for byte.
# Usage: deb.sh SOURCE_DIR OUT_DIR APP_ID "NAME VERSION"
set -euo pipefail
src=$(cd "$1" && pwd)
out=$2
id=$3
expected=$4
name=deb
source "$(dirname "$0")/lib/installed.sh"
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
upstream=${version%-*}
arch=$(dpkg --print-architecture)
first_started=$(date +%s)
"$src/packaging/dpkg_build.sh" "$src" "$out/a" || fail "the package build failed"
a=$out/a
deb=$a/ludo-zorvane_${version}_$arch.deb
dbgsym=$a/ludo-zorvane-dbgsym_${version}_$arch.deb
for f in "$deb" "$dbgsym" "$a/ludo-zorvane_$version.dsc" "$a/ludo-zorvane_$upstream.orig.tar.xz" \
         "$a/ludo-zorvane_${version}_$arch.changes"; do
  [ -f "$f" ] || fail "no $(basename "$f"); the build made $(cd "$a" && ls)"
done

# The build: Debian's flags, and not one compiler warning.
warnings=$(grep -E '(^|[^a-z])warning: ' "$a/build.log" || true)
[ -z "$warnings" ] || fail "the package build warned:
$warnings"
grep -q -- '-D_FORTIFY_SOURCE=2' "$a/build.log" || fail "the build was not given dpkg-buildflags' CPPFLAGS"
# Without the tests, nothing of them is configured or compiled.
grep -q -- '-DBUILD_TESTING=OFF' "$a/build.log" || fail "the build without tests did not leave them out"
! grep -qE 'Building CXX object tests/|Linking CXX executable .*(unit_tests|soak)' "$a/build.log" ||
  fail "the build without tests compiled them"

# Control: the changelog's version, the games section, the libraries the binary links.
[ "$(dpkg-deb -f "$deb" Package)" = ludo-zorvane ] || fail "the package is not named ludo-zorvane"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
[ "${expected##* }" = "$upstream" ] || fail "the changelog's version $upstream is not the build's ${expected##* }"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libcairo2 libsqlite3-0 libfontconfig1 libre2- libfribidi0 fonts-dejavu-core fonts-noto-core; do
  [[ $depends == *"$lib"* ]] || fail "the package does not depend on $lib: $depends"
done
# Sounds are mixed by the game itself: no mixing library and its codecs.
[[ $depends != *libsdl2-mixer* ]] || fail "the package depends on SDL2_mixer: $depends"

dpkg-deb -x "$deb" "$out/root"
check_tree "$out/root" /usr games "$id"
outside=$(cd "$out/root" && find . ! -type d ! -path './usr/*')
[ -z "$outside" ] || fail "files outside /usr: $outside"
doc=$out/root/usr/share/doc/ludo-zorvane
[ "$(head -n 1 "$doc/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not machine-readable"
[ -f "$doc/changelog.Debian.gz" ] || fail "no changelog.Debian.gz"

# Hardened: position independent, bound now, the stack protector and fortified functions in use.
ludo=$out/root/usr/games/ludo
dynamic=$(readelf -d "$ludo")
[[ $dynamic == *"BIND_NOW"* || $dynamic == *"Flags: NOW"* ]] || fail "the binary is not bound now"
[[ $(readelf -h "$ludo") == *"DYN (Position-Independent Executable"* ]] || fail "the binary is not a PIE"
imports=$(nm -D --undefined-only "$ludo")
[[ $imports == *"__stack_chk_fail"* ]] || fail "the binary has no stack protector"
grep -qE '__[a-z]+_chk@' <<<"$imports" || fail "the binary calls no fortified function"

# Its debug symbols: the -dbgsym package holds the file of the binary's build id.
build_id=$(readelf -n "$ludo" | awk '/Build ID:/ {print $3}')
[ -n "$build_id" ] || fail "the binary has no build id"
[[ $(dpkg-deb -c "$dbgsym") == *"usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"* ]] ||
  fail "the -dbgsym package has no debug file for build id $build_id"

# The validators.
desktop-file-validate "$out/root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
metainfo=$out/root/usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --pedantic "$metainfo" >"$out/appstream.log" 2>&1 ||
  fail "appstreamcli validate --pedantic: $(cat "$out/appstream.log")"
# The day as the changelog writes it ("Wed, 23 Dec 2026 12:00:00 +0000"), in no other time zone.
date=$(date -d "$(dpkg-parsechangelog -l "$src/debian/changelog" -S Date | awk '{print $2, $3, $4}')" +%F)
grep -q "<release version=\"$upstream\" date=\"$date\">" "$metainfo" || fail "the metainfo has no release $upstream of $date"
! grep -qE '<url|<screenshot' "$metainfo" || fail "the metainfo names addresses that were not given"
status=0
lintian --pedantic -I --tag-display-limit 0 --fail-on error,warning "$a/ludo-zorvane_${version}_$arch.changes" \
  >"$out/lintian.log" 2>&1 || status=$?
[ $status -eq 0 ] || fail "lintian (exit $status):
$(grep -vE '^[IP]: ' "$out/lintian.log")"
sed -n 's/^\([IP]\): /deb: lintian \1: /p' "$out/lintian.log"

# The man page: man has nothing to say about it, it has what a player looks for, and it names every
# option --help lists and every environment variable the game's code reads.
page=$out/root/usr/share/man/man6/ludo.6.gz
man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null || true)
[ -z "$man_warnings" ] || fail "man warns about the man page: $man_warnings"
man=$(zcat "$page" | sed 's/\\-/-/g')
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "EXIT STATUS" ENVIRONMENT FILES; do
  grep -qx "\.SH \"\?$section\"\?" <<<"$man" || fail "the man page has no $section section"
done
for option in $("$ludo" --help | grep -oE -- '--[a-z-]+' | sort -u); do
  [[ $man == *"$option"* ]] || fail "the man page does not mention $option"
done
environment=$(sed -n '/^\.SH ENVIRONMENT/,/^\.SH /p' <<<"$man")
for variable in $(cd "$src" && grep -rhoE 'getenv\("[A-Za-z_]+"\)' app engine game scenes | sed -E 's/getenv\("(.*)"\)/\1/' | sort -u); do
  [[ $environment == *"$variable"* ]] || fail "the man page's ENVIRONMENT does not name $variable, which the game reads"
done

# The unpacked game names no folder of the machine that built it, so it can look nothing up there.
for tree in "$src" "$a"; do
  ! grep -qF "$tree" "$ludo" || fail "the installed binary names $tree"
done

# The unpacked game, from / with a home of its own: nothing it needs lies beside the build.
[ "$("$ludo" --version)" = "$expected" ] || fail "the unpacked ludo --version printed $("$ludo" --version)"
cat >"$out/match.ludo" <<SCRIPT
until active HomePanel within 5
expect settings.Coins == 1000
tap PlayPage
tap SelectionPanel/PassAndPlay
tap OfflineGameEnterPanel/Card/ChoosePlayers
wait 3.1
random int 2
tap PlayerSelectionPanel/TwoPlayerButton
tap PlayerSelectionPanel/PlayButton
until scene == "PlayerScene" within 1
expect toast == "200 Coins Deducted"
frames 1
expect text coinstext == "800"
screenshot $out/match.png
expect logged "text: font: "
SCRIPT
mkdir -p "$out/home"
(cd / && env HOME="$out/home" XDG_DATA_HOME="$out/home/.local/share" SDL_AUDIODRIVER=dummy \
   "$ludo" --script "$out/match.ludo" --seed 3) >"$out/match.out" 2>"$out/match.err" ||
  fail "the headless match failed: $(cat "$out/match.out")"
data="$out/home/.local/share/Zorvane/Ludo Zorvane"
[ -f "$data/settings.db" ] || fail "no settings in the user's data folder $data"
[[ $(head -n 1 "$data/ludo.log") == *"app: $expected" ]] || fail "the log's first line does not name $expected"
[ -s "$out/match.png" ] || fail "no screenshot"

# Reproducible: the same sources built again elsewhere, at another time, under another time zone,
# locale and umask.
while [ "$(date +%s)" -le "$first_started" ]; do sleep 1; done
b=$out/b/somewhere/else
(umask 002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 "$src/packaging/dpkg_build.sh" "$src" "$b") ||
  fail "the second package build failed"
differ=()
for f in "$(basename "$deb")" "$(basename "$dbgsym")" "ludo-zorvane_$version.dsc" "ludo-zorvane_$upstream.orig.tar.xz" \
         "ludo-zorvane_$version.debian.tar.xz"; do
  cmp -s "$a/$f" "$b/$f" || differ+=("$f")
done
if [ ${#differ[@]} -gt 0 ]; then
  for f in "${differ[@]}"; do
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "$a/$f" "$b/$f" | head -n 60 >&2 || true
    elif [[ $f == *.deb ]]; then
      diff <(dpkg-deb -c "$a/$f") <(dpkg-deb -c "$b/$f") | head -n 20 >&2 || true
    elif [[ $f == *.tar.xz ]]; then
      diff <(tar -tvJf "$a/$f") <(tar -tvJf "$b/$f") | head -n 20 >&2 || true
    else
      diff "$a/$f" "$b/$f" | head -n 20 >&2 || true
    fi
  done
  fail "two builds differ in ${differ[*]}"
fi
echo "deb: $(basename "$deb") and its -dbgsym are complete, lintian-clean, run, and build the same twice"
