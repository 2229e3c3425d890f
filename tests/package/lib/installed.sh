# Sourced by the package tests: checks of an installed tree. Needs $name (the test's name).

fail() { echo "$name: FAIL: $*" >&2; exit 1; }

# The pixel width and height of a PNG, from its header.
png_size() {
  local b
  b=($(od -An -tu1 -j16 -N8 "$1"))
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

# check_tree ROOT PREFIX BINDIR APP_ID: everything a desktop needs is under ROOT/PREFIX, and the
# desktop entry starts the binary at its installed path (PREFIX/BINDIR/ludo, without ROOT).
check_tree() {
  local root=$1 prefix=$2 bindir=$3 id=$4
  local base=$root$prefix
  [ -x "$base/$bindir/ludo" ] || fail "no executable $prefix/$bindir/ludo"
  local entry=$base/share/applications/$id.desktop
  [ -f "$entry" ] || fail "no desktop entry $prefix/share/applications/$id.desktop"
  grep -qx "Exec=$prefix/$bindir/ludo" "$entry" || fail "the desktop entry's Exec is $(grep '^Exec=' "$entry"), wanted $prefix/$bindir/ludo"
  grep -qx "Icon=$id" "$entry" || fail "the desktop entry's icon is not $id"
  grep -qx "Name=Ludo Zorvane" "$entry" || fail "the desktop entry is not named Ludo Zorvane"
  grep -q "^Categories=.*Game;BoardGame;" "$entry" || fail "the desktop entry is not in Game;BoardGame;"
  local n png
  for n in 16 32 48 64 128 256 512; do
    png=$base/share/icons/hicolor/${n}x$n/apps/$id.png
    [ -f "$png" ] || fail "no ${n}x$n icon"
    [ "$(png_size "$png")" = "${n}x$n" ] || fail "the ${n}x$n icon is $(png_size "$png")"
  done
  local svg=$base/share/icons/hicolor/scalable/apps/$id.svg
  [ -f "$svg" ] && grep -q '<svg' "$svg" || fail "no scalable SVG icon"
  ! grep -q '<image' "$svg" || fail "the scalable icon holds a raster image instead of paths"
  [ -f "$base/share/metainfo/$id.metainfo.xml" ] || fail "no metainfo"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$base/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo does not launch $id.desktop"
  [ -f "$base/share/man/man6/ludo.6.gz" ] || fail "no man page"
  local lang
  for lang in hi bn ur ar pt_BR es fr id; do
    [ -f "$base/share/locale/$lang/LC_MESSAGES/ludo-zorvane.mo" ] || fail "no $lang catalog"
    grep -q "^Name\[$lang\]=" "$entry" || fail "the desktop entry has no name in $lang"
    grep -q "<summary xml:lang=\"$lang\">" "$base/share/metainfo/$id.metainfo.xml" || fail "the metainfo has no summary in $lang"
  done
  [ ! -e "$base/share/locale/pseudo" ] || fail "the pseudo-language is installed"
}
