#!/bin/sh
# Compiler launcher of the plain tree (VRG_COMPILE_ONLY). The tree is there so that a source that misses
# an include fails when compiled alone, and for that the compiler only has to read and check the source
# (templates are still instantiated), not generate code: cmake/compile_check_cxx.sh compiles with
# -fsyntax-only and leaves a stand-in for the object. The compiler cache does not keep -fsyntax-only
# compiles, so the cache is handed that script as the compiler: it keeps the stand-in like an object,
# and a warm run checks nothing again. The cache knows the script by its text and the real compiler by
# its size and time (what it would hash of the compiler itself), and takes the includes from the
# dependency file the compile writes (depend mode: no extra preprocessing on a miss).
#   compile_check.sh [ccache] compiler args...
set -e
cache=
case "$(basename "$1")" in ccache*) cache=$1; shift ;; esac
VRG_CHECK_COMPILER=$1
shift
export VRG_CHECK_COMPILER
check=$(dirname "$0")/compile_check_cxx.sh
if [ -z "$cache" ]; then
  exec "$check" "$@"
fi
identity="$(cksum <"$check") $(stat -L -c '%s %Y' "$VRG_CHECK_COMPILER") $VRG_CHECK_COMPILER"
CCACHE_COMPILERCHECK="string:$identity" CCACHE_COMPILERTYPE=gcc CCACHE_DEPEND=1 exec "$cache" "$check" "$@"
