#!/bin/sh
# Compiler launcher of the unity trees. CMake writes each unity file with the absolute paths of the
# sources it includes, so its text differs from one clone to the next and the compiler cache's direct
# mode never finds what another clone compiled: each unity compile then runs the preprocessor again.
# This compiles a twin of the unity file, kept beside it, that includes the same sources by paths
# relative to itself; the twin is rewritten only when its text changes. Every other argument goes on
# unchanged to the next launcher or the compiler.
#   unity_launcher.sh SOURCE_ROOT [ccache] compiler args...
set -e
root=$1
shift
n=$#
i=0
while [ "$i" -lt "$n" ]; do
  arg=$1
  shift
  i=$((i + 1))
  case $arg in
    */CMakeFiles/*/Unity/unity_*.cxx)
      dir=$(dirname "$arg")
      twin=${arg%.cxx}.rel.cxx
      up=$(realpath -m --relative-to="$dir" "$root")
      sed "s|^#include \"$root/|#include \"$up/|" "$arg" >"$twin.$$"
      if cmp -s "$twin.$$" "$twin"; then rm -f "$twin.$$"; else mv -f "$twin.$$" "$twin"; fi
      arg=$twin ;;
  esac
  set -- "$@" "$arg"
done
exec "$@"
