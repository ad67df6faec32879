#!/bin/sh
# Linker launcher of the plain tree (VRG_COMPILE_ONLY): the tree only checks that each source compiles
# alone, so nothing is linked; a script that does nothing stands for the program or library, so that
# targets other targets wait for (test peers a test library depends on) count as built, and a build
# step that runs one of them (the demo's writer) passes.
#   compile_only_link.sh linker args... -o output ...
output=
previous=
for arg in "$@"; do
  [ "$previous" = "-o" ] && output=$arg
  previous=$arg
done
if [ -n "$output" ]; then
  printf '#!/bin/sh\n# not linked in the compile-only tree\nexit 0\n' >"$output"
  chmod +x "$output"
fi
exit 0
