#!/usr/bin/env bash
# The package lists that scripts/setup installs agree with debian/control, so that what a fresh
# machine gets from scripts/play, scripts/package and scripts/test is what dpkg-buildpackage checks
# for and what the package asks for:
#   Build-Depends          scripts/deps/build.txt, with debhelper among the lines of test.txt
#                          marked "package" (what scripts/package installs)
#   Build-Depends <!nocheck>  in one of the lists scripts/test installs
#   Depends, Recommends    scripts/deps/run.txt, beside the libraries worked out from the binary
# Usage: deps.sh SOURCE_DIR
set -euo pipefail
src=$1
name=deps
bad=0
complain() { echo "$name: $*" >&2; bad=1; }

list() { awk '!/^[[:space:]]*(#|$)/ {print $1}' "$src/scripts/deps/$1.txt"; }
marked_package() { awk '!/^[[:space:]]*#/ && $2 == "package" {print $1}' "$src/scripts/deps/test.txt"; }

# field STANZA_FIELD_OF: the named field of debian/control, its lines joined, one relation a line
# as "name profile" (profile is "nocheck" for <!nocheck>, else "-").
field() {
  awk -v want="$1" '
    /^[^ \t][^:]*:/ { on = (index($0, want ":") == 1); if (on) { sub(/^[^:]*:/, ""); text = text $0 } ; next }
    /^[ \t]/ && on { text = text $0 }
    END { print text }' "$src/debian/control" |
    tr ',' '\n' |
    awk 'NF && $1 !~ /^\$\{/ { profile = ($0 ~ /<!nocheck>/) ? "nocheck" : "-"; print $1, profile }'
}

mapfile -t build < <(list build)
mapfile -t run < <(list run)
mapfile -t test_all < <(list test)
mapfile -t package < <(marked_package)
in_list() { local want=$1; shift; local p; for p in "$@"; do [ "$p" = "$want" ] && return 0; done; return 1; }

# What building needs.
declare -A named=()
while read -r pkg profile; do
  named[$pkg]=1
  if [ "$pkg" = "debhelper-compat" ]; then
    in_list debhelper "${package[@]}" || complain "debian/control builds with debhelper, which test.txt does not mark \"package\""
  elif [ "$profile" = nocheck ]; then
    in_list "$pkg" "${build[@]}" "${run[@]}" "${test_all[@]}" || complain "the tests' build dependency $pkg is in no list scripts/test installs"
  else
    in_list "$pkg" "${build[@]}" || complain "the build dependency $pkg is not in scripts/deps/build.txt"
  fi
done < <(field Build-Depends)
for pkg in "${build[@]}"; do
  # build-essential is every Debian build's own and is never named.
  [ "$pkg" = build-essential ] || [ -n "${named[$pkg]:-}" ] || complain "$pkg of scripts/deps/build.txt is not in debian/control's Build-Depends"
done

# What running needs.
declare -A wanted=()
while read -r pkg _; do wanted[$pkg]=1; done < <(field Depends; field Recommends)
for pkg in "${run[@]}"; do
  [ -n "${wanted[$pkg]:-}" ] || complain "$pkg of scripts/deps/run.txt is neither a dependency nor a recommendation of the package"
done
for pkg in "${!wanted[@]}"; do
  in_list "$pkg" "${run[@]}" || complain "the package asks for $pkg, which scripts/deps/run.txt does not list"
done

[ "$bad" -eq 0 ] || exit 1
echo "deps: debian/control and scripts/deps agree (${#build[@]} to build, ${#run[@]} to run)"
