#!/bin/sh
# Makes the simulated peers in another tree of this checkout and links them into this one.
#   build_peers.sh <source folder> <preset> <this tree> <target>:<path in the tree>...
# Trees built side by side may ask at once: one at a time builds in the peers' tree.
set -e
source_dir=$1 preset=$2 here=$3
shift 3
from=$source_dir/build/$preset
mkdir -p "$source_dir/build"
exec 9>"$source_dir/build/.$preset-peers.lock"
flock 9
[ -f "$from/build.ninja" ] || (cd "$source_dir" && cmake --preset "$preset" >/dev/null)
targets=
for peer in "$@"; do targets="$targets ${peer%%:*}"; done
# shellcheck disable=SC2086
cmake --build "$from" --target $targets
for peer in "$@"; do
  path=${peer#*:}
  mkdir -p "$(dirname "$here/$path")"
  [ "$(readlink "$here/$path" 2>/dev/null)" = "$from/$path" ] || ln -sfn "$from/$path" "$here/$path"
done
