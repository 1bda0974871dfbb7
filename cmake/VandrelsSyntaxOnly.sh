#!/bin/sh
# The header check's compiler launcher when no compiler cache serves the build: only whether a header
# compiles on its own matters, so the compiler reads and checks the source (-fsyntax-only, which still
# writes the dependency file) without generating code, and an empty file stands for the object the
# build expects. A compiler cache cannot store such a compile, hence not with one. A precompiled
# header (GoogleTest's, for the test headers) is what the other compiles read: it is compiled whole.
out=
prev=
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
case $out in
  *.gch) exec "$@" ;;
esac
"$@" -fsyntax-only || exit
: >"$out"
