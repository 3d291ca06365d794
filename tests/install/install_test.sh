#!/bin/sh
# Installs the build into a temporary prefix and plays the installed binary from another folder:
# it must find the installed resources next to itself, not the source tree's.
# Use: install_test.sh CMAKE BUILD_DIR REPLAY_SCRIPT
set -eu
cmake=$1
build=$2
replay=$3
prefix=$(cd "$(mktemp -d)" && pwd -P)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
unset MIRELO_RESOURCES

"$cmake" --install "$build" --prefix "$prefix" > /dev/null
for f in bin/mirelo share/mirelo/resources/Scenes/GameScene.json share/mirelo/resources/aliases.json \
         share/applications/mirelo.desktop share/icons/hicolor/scalable/apps/mirelo.svg; do
    test -e "$prefix/$f" || { echo "not installed: $f"; exit 1; }
done

cd "$work"
"$prefix/bin/mirelo" --version | grep -q '^mirelo [0-9][0-9.]*$' || { echo "--version: no version"; exit 1; }
out=$(HOME="$work" XDG_DATA_HOME= "$prefix/bin/mirelo" --headless --frames 5 2>&1) || { echo "$out"; exit 1; }
echo "$out" | grep -qF "resources: $prefix/share/mirelo/resources" || {
    echo "$out"; echo "the installed binary does not use the installed resources"; exit 1; }
HOME="$work" XDG_DATA_HOME= "$prefix/bin/mirelo" --replay "$replay" > "$work/dumps" 2> "$work/log" || {
    cat "$work/log"; echo "the replay failed"; exit 1; }
grep -q '"label"' "$work/dumps" || { echo "the replay printed no dumps"; exit 1; }
echo "installed, started and replayed from $prefix"
