#!/bin/sh
# The game links none of libcurl, OpenSSL, SDL_image and SDL_mixer: it opens them when first needed,
# off the start-up path. On a second start (the sprite cache made) the first frame is on screen
# before any of them is loaded; after it the image library and the mixer load and the sound device
# opens (SDL's dummy drivers).
# Use: startup_libraries_test.sh GAME
set -eu
game=$1
late='lib(curl|ssl|crypto|SDL2_image|SDL2_mixer)'
if objdump -p "$game" | grep -E "NEEDED +$late"; then
  echo "the game links a library that start-up should not wait for"
  exit 1
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
start() {
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$data/cache" LD_DEBUG=files \
    "$game" --data-dir "$data/data" --frames 3 --stamp-first-frame 2>&1
}
start > /dev/null || { start; exit 1; }
log=$(start) || { echo "$log"; exit 1; }
echo "$log" | grep -q "sound device: dummy" || { echo "$log"; echo "no sound device opened"; exit 1; }
loaded() { echo "$log" | grep -E "file=$late[^ ]* .*dynamically loaded" | sed -E 's/.*file=([^ ]+).*/\1/'; }
before=$(echo "$log" | sed '/^first frame: /q' | grep -E "file=$late[^ ]* .*dynamically loaded" || true)
if [ -n "$before" ]; then
  echo "$before"
  echo "loaded before the first frame"
  exit 1
fi
for library in libSDL2_image libSDL2_mixer; do
  loaded | grep -q "^$library" || { echo "$log" | grep "first frame\|dynamically"; echo "$library never loaded"; exit 1; }
done
