#!/usr/bin/env bash
# ccache-compile.sh <ccache> <compiler> <arguments...>: one compile through
# ccache. A compile that writes a precompiled header also writes
# <header>.gch.sum, which ccache (CCACHE_PCH_EXTSUM) hashes into the objects
# built with that header in place of the header's bytes. GCC writes different
# bytes for the same header each time it compiles it, so without the sum a
# tree whose header was compiled anew, not taken from the cache, finds none of
# its objects in the cache. The sum is what the header's bytes stand for: the
# compiler's text of the header and the compile's arguments, the checkout's
# own path left out as ccache leaves it out of every other key.
set -euo pipefail

output=""
previous=""
for argument in "$@"; do
  [ "$previous" = "-o" ] && output="$argument"
  previous="$argument"
done
case "$output" in
  *.gch) ;;
  *) exec "$@" ;;
esac

"$@"

compiler=("${@:2}")
preprocess=()
skip=0
for argument in "${compiler[@]}"; do
  if [ "$skip" = 1 ]; then skip=0; continue; fi
  case "$argument" in
    -o|-MT|-MF|-MQ) skip=1 ;;
    -MD|-MMD) ;;
    *) preprocess+=("$argument") ;;
  esac
done

base="${CCACHE_BASEDIR:-}"
sum="$output.sum"
# A header without its sum would be taken as built and hashed by its bytes
# again, so a failed sum fails the header's compile.
if ! {
  for argument in "${preprocess[@]}"; do
    printf '%s\n' "${argument//"$base"/}"
  done
  "${preprocess[@]}" -E -P -o -
} | md5sum | cut -d' ' -f1 >"$sum.new"; then
  rm -f "$output" "$sum" "$sum.new"
  exit 1
fi
mv -f "$sum.new" "$sum"
