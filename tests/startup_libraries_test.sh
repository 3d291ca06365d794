#!/bin/sh
# The game links none of libcurl, OpenSSL and SDL_mixer (it opens them when first needed, off the
# start-up path), and still plays sound: on SDL's dummy drivers its device opens after the first frame.
# Use: startup_libraries_test.sh GAME
set -eu
game=$1
if objdump -p "$game" | grep -E 'NEEDED +(libcurl|libssl|libcrypto|libSDL2_mixer)'; then
  echo "the game links a library that start-up should not wait for"
  exit 1
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$data/cache" \
      "$game" --data-dir "$data/data" --frames 3 2>&1) || { echo "$log"; exit 1; }
echo "$log" | grep -q "sound device: dummy" || { echo "$log"; echo "no sound device opened"; exit 1; }
