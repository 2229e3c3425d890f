#!/usr/bin/env bash
# The platform seam: the game, scene and art code (game/, scenes/, art/) and every header of ours
# they reach, however indirectly, include no desktop-only header, so that a phone build compiles
# them unchanged beside its own platform layer.
# Usage: seam.sh SOURCE_DIR
set -euo pipefail
root=$1
cd "$root"

# Our files only desktops build, and the system headers only desktops have.
ours_banned='^engine/(sdl/|platform/desktop_|platform/data_dir\.)'
system_banned='^(SDL[^/]*\.h|SDL2/|X11/|fontconfig/|gtk/|glib|gio/|dbus/)'

mapfile -t queue < <(find game scenes art -name '*.cpp' -o -name '*.hpp' | sort)
declare -A seen=()
bad=0
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  [ -n "${seen[$file]:-}" ] && continue
  seen[$file]=1
  while IFS= read -r line; do
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      inc=${BASH_REMATCH[1]}
      if [[ $inc =~ $ours_banned ]]; then
        echo "seam: $file includes the desktop-only \"$inc\"" >&2
        bad=1
      elif [ -f "$inc" ]; then
        queue+=("$inc")
      fi
    elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      inc=${BASH_REMATCH[1]}
      if [[ $inc =~ $system_banned ]]; then
        echo "seam: $file includes the desktop-only <$inc>" >&2
        bad=1
      fi
    fi
  done <"$file"
done
[ "$bad" -eq 0 ] || exit 1
echo "seam: ${#seen[@]} files of the game layer and the headers they reach, none desktop-only"
