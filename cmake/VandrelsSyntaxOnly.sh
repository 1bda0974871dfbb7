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
"${compile[@]}" -fsyntax-only -MD -dumpdir "$scratch/" "${members[@]}" || exit
{
  printf '%s:' "$out"
  for d in "$scratch"/*.d; do
    sed -e '1s/^[^:]*://' -e 's/\\$//' "$d"
  done | tr '\n' ' '
  printf '\n'
} >"$depfile"
: >"$out"
