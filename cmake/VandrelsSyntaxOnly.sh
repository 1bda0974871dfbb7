#!/bin/bash
# The header check's compiler launcher when no compiler cache serves the build: only whether a header
# compiles on its own matters, so the compiler reads and checks the source (-fsyntax-only, which still
# writes the dependency file) without generating code, and an empty file stands for the object the
# build expects. A compiler cache cannot store such a compile, hence not with one. A precompiled
# header (GoogleTest's, for the test headers) is what the other compiles read: it is compiled whole.
#
# A group source (NAME.headers.cpp, lines "// check: SOURCE") stands for several header checks: one
# compiler run takes all of its sources, each still its own translation unit, which spares a
# compiler start a header (about a third of a light header's check). The group's dependency file
# lists what any of them read.
#
# With "--clang CLANGXX" first, clang checks instead of the build's compiler: the header check's
# GoogleTest group. Loading GCC's precompiled GoogleTest (85 MB) cost as much as parsing it, in every
# header's check; clang reads its precompiled header lazily and checks those headers in about half
# the time. Clang takes the same command line; its precompiled header is written where the build
# expects GCC's, where clang's "-include" finds it as GCC's does.
clang=
if [ "${1-}" = --clang ]; then
  clang=$2
  shift 2
fi
out=
depfile=
source=
args=()
while [ $# -gt 0 ]; do
  case $1 in
    -o) out=$2; args+=("$1" "$2"); shift 2 ;;
    -MF) depfile=$2; args+=("$1" "$2"); shift 2 ;;
    -c) source=$2; args+=("$1" "$2"); shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
if [ -n "$clang" ]; then
  args[0]=$clang
  case $out in
    # Never read back while it is rewritten (clang's "-include" would take the old one).
    *.gch) rm -f "$out"; exec "${args[@]}" -Wno-pragma-system-header-outside-header ;;
  esac
fi
case $out in
  *.gch) exec "${args[@]}" ;;
esac
case $source in
  *.headers.cpp) ;;
  *) "${args[@]}" -fsyntax-only || exit; : >"$out"; exit 0 ;;
esac

members=()
while IFS= read -r line; do
  case $line in
    "// check: "*) members+=("${line#// check: }") ;;
  esac
done <"$source"
# The compile without its output, dependency and source arguments: each member gets its own
# dependency file in a scratch folder, named after it (a group's members have distinct names).
compile=()
set -- "${args[@]}"
while [ $# -gt 0 ]; do
  case $1 in
    -o | -MF | -MT | -c) shift 2 ;;
    -MD) shift ;;
    *) compile+=("$1"); shift ;;
  esac
done
scratch=$(mktemp -d) || exit
trap 'rm -rf "$scratch"' EXIT
if [ -n "$clang" ]; then
  # Clang writes a dependency file per source only when given one: a run a source.
  for member in "${members[@]}"; do
    "${compile[@]}" -fsyntax-only -MD -MF "$scratch/${member##*/}.d" "$member" || exit
  done
else
  "${compile[@]}" -fsyntax-only -MD -dumpdir "$scratch/" "${members[@]}" || exit
fi
{
  printf '%s:' "$out"
  for d in "$scratch"/*.d; do
    sed -e '1s/^[^:]*://' -e 's/\\$//' "$d"
  done | tr '\n' ' '
  printf '\n'
} >"$depfile"
: >"$out"
