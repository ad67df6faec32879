#!/bin/sh
# Compiler launcher of the plain tree (VRG_SYNTAX_ONLY): the tree is there so that a source that misses
# an include fails when compiled alone, and for that the compiler only has to read and check the source
# (templates are still instantiated), not generate code. So the compile gets -fsyntax-only, and an empty
# file stands for its object so that Ninja counts it as built. Nothing in that tree is linked: it is
# built through its syntax_check target. The dependency file is still written, so a changed header
# checks its sources again.
#   syntax_only.sh [launcher...] compiler args... -o object ...
set -e
object=
previous=
for arg in "$@"; do
  [ "$previous" = "-o" ] && object=$arg
  previous=$arg
done
"$@" -fsyntax-only
[ -n "$object" ] && : >"$object"
exit 0
