#!/usr/bin/env bash
# The Debian package as the build makes it (cpack): its control fields and library dependencies,
# its files, the validators of desktop entries, AppStream metainfo and Debian packages (errors
# only), the man page against --help, and the unpacked binary: --version, and a short headless
# match in a data folder of its own, started from outside the source and build trees.
# Usage: deb.sh BUILD_DIR OUT_DIR APP_ID VERSION "NAME VERSION"
set -euo pipefail
build=$1
out=$2
id=$3
version=$4
expected=$5
name=deb
source "$(dirname "$0")/lib/installed.sh"
rm -rf "$out"
mkdir -p "$out"

cpack --config "$build/CPackConfig.cmake" -B "$out/cpack" >"$out/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -n 10 "$out/cpack.log")"
mapfile -t debs < <(find "$out/cpack" -maxdepth 1 -name 'ludo-zorvane_*.deb')
[ ${#debs[@]} -eq 1 ] || fail "wanted one package, found ${#debs[@]}"
deb=${debs[0]}

# Control: the version is the build's, and the libraries the binary links are dependencies.
[ "$(dpkg-deb -f "$deb" Package)" = ludo-zorvane ] || fail "the package is not named ludo-zorvane"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libcairo2 libsqlite3-0 libfontconfig1 fonts-dejavu-core; do
  [[ $depends == *"$lib"* ]] || fail "the package does not depend on $lib: $depends"
done

dpkg-deb -x "$deb" "$out/root"
check_tree "$out/root" /usr games "$id"
outside=$(cd "$out/root" && find . ! -type d ! -path './usr/*')
[ -z "$outside" ] || fail "files outside /usr: $outside"
[ -f "$out/root/usr/share/doc/ludo-zorvane/copyright" ] || fail "no copyright file"

desktop-file-validate "$out/root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$out/root/usr/share/metainfo/$id.metainfo.xml" >"$out/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$out/appstream.log")"
if command -v lintian >/dev/null; then
  lintian --fail-on error --no-tag-display-limit "$deb" >"$out/lintian.log" 2>&1 || fail "lintian: $(grep '^E:' "$out/lintian.log")"
else
  echo "deb: skipped lintian: it is not installed (scripts/setup installs it)"
fi

# The man page names every option --help lists.
ludo=$out/root/usr/games/ludo
man=$(zcat "$out/root/usr/share/man/man6/ludo.6.gz" | sed 's/\\-/-/g')
for option in $("$ludo" --help | grep -oE -- '--[a-z-]+' | sort -u); do
  [[ $man == *"$option"* ]] || fail "the man page does not mention $option"
done

# The unpacked game names no folder of the machine that built it, so it can look nothing up there.
src=$(cd "$(dirname "$0")/../.." && pwd)
for tree in "$src" "$(cd "$build" && pwd)"; do
  ! grep -qF "$tree" "$out/root/usr/games/ludo" || fail "the installed binary names $tree"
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
echo "deb: $(basename "$deb") is complete and runs"
