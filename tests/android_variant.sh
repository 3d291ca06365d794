#!/bin/sh
# The phone's variant (-DMIRELO_ANDROID=ON: the JNI bridge as the only bridge) configured and
# built with the host's toolchain in a tree of its own, only the game and what it needs, then
# every level played with it over JNI.
# Use: android_variant.sh SOURCE_DIR BUILD_DIR [COMPILER_LAUNCHER]
set -eu
src=$1 build=$2 launcher=${3:-}
if [ ! -f "$build/build.ninja" ]; then
  set -- -DMIRELO_ANDROID=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
  if [ -n "$launcher" ]; then
    set -- "$@" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_C_COMPILER_LAUNCHER="$launcher"
  fi
  mkdir -p "$build"   # its log stays inside its own tree, never beside the sources
  cmake -S "$src" -B "$build" -G Ninja "$@" > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
fi
cmake --build "$build" -j 2 --target mirelo
out=$("$build/mirelo" --validate-levels 2>/dev/null) || { echo "$out"; exit 1; }
echo "$out" | grep "^Level" | grep -v ": won$" && { echo "a level was not won over JNI"; exit 1; }
echo "$out" | grep -c ": won$" | sed 's/$/ levels won over JNI/'
