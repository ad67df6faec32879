#!/bin/sh
# Linker launcher of the plain tree (VRG_SYNTAX_ONLY): its objects are empty stand-ins, so nothing is
# linked; an empty file stands for the program or library, so that targets other targets wait for
# (test peers a test library depends on) count as built.
#   syntax_only_link.sh linker args... -o output ...
output=
previous=
for arg in "$@"; do
  [ "$previous" = "-o" ] && output=$arg
  previous=$arg
done
[ -n "$output" ] && : >"$output"
exit 0
