#!/usr/bin/env bash
# Builds the game's Debian packages with dpkg-buildpackage from a copy of the source tree, so that
# no build folder of the tree and nothing but the sources reaches them:
#   OUT/ludo-zorvane_<version>_<arch>.deb, its -dbgsym, the source package (.dsc, .orig.tar.xz,
#   .debian.tar.xz), .buildinfo and .changes; OUT/build.log holds dpkg-buildpackage's output.
# The copy is the tracked files as they are in the work tree, with new files git does not ignore
# (all files but build folders when the tree is no git checkout). The upstream tarball is made from
# it without debian/, byte for byte the same for the same files.
# Without --check the tests are neither built nor run (DEB_BUILD_OPTIONS=nocheck and the nocheck
# profile); with it dh_auto_test runs them.
# Usage: dpkg_build.sh SOURCE_DIR OUT_DIR [--check]
set -euo pipefail
src=$(cd "$1" && pwd)
out=$2
check=${3:-}
jobs=${LUDO_JOBS:-$(nproc)}

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
upstream=${version%-*}
upstream=${upstream#*:}
epoch=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)
tree=$out/ludo-zorvane-$upstream

rm -rf "$out"
mkdir -p "$tree"
out=$(cd "$out" && pwd)
tree=$out/ludo-zorvane-$upstream

if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     tar --null -T - -cf -) | tar -xf - -C "$tree"
else
  tar -C "$src" --exclude=./.git --exclude='./build' --exclude='./build-*' --exclude='./obj-*' -cf - . |
    tar -xf - -C "$tree"
fi

# Folders are made under the caller's umask: the modes the source package records are set here.
chmod -R u+rwX,go+rX,go-w "$tree"

# The same bytes for the same files: sorted names, the changelog's time, no owner or extra headers.
tar -C "$out" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --mode=go-w,a+rX \
    --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime --format=posix \
    --exclude="ludo-zorvane-$upstream/debian" -cf - "ludo-zorvane-$upstream" |
  xz -6 -T1 >"$out/ludo-zorvane_$upstream.orig.tar.xz"

options="parallel=$jobs"
profiles=()
if [ "$check" != "--check" ]; then
  options="nocheck $options"
  profiles=(-Pnocheck)
fi
status=0
(cd "$tree" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc "${profiles[@]}") >"$out/build.log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  tail -n 40 "$out/build.log" >&2
  echo "dpkg_build: dpkg-buildpackage failed (exit $status); its output is in $out/build.log" >&2
  exit $status
fi
