#!/bin/sh
# The compiler of the plain tree as the compiler cache sees it (see compile_check.sh): a compile (-c)
# stops after the checks, and a stand-in takes the object's place so that Ninja and the cache count it
# as built; the dependency file is still written, so a changed header checks its sources again.
# Anything else (the cache asking to preprocess) goes to the real compiler, $VRG_CHECK_COMPILER.
#   compile_check_cxx.sh compiler-args... -c ... -o object ...
object=
compile=
previous=
for arg in "$@"; do
  [ "$previous" = "-o" ] && object=$arg
  [ "$arg" = "-c" ] && compile=1
  previous=$arg
done
if [ -z "$compile" ]; then
  exec "$VRG_CHECK_COMPILER" "$@"
fi
"$VRG_CHECK_COMPILER" "$@" -fsyntax-only || exit
if [ -n "$object" ]; then
  printf 'compiled alone, no code\n' >"$object"
fi
