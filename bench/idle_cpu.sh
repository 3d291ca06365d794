#!/usr/bin/env bash
# CPU share of the game on screens left alone: starts mirelo in a window (under xvfb-run when there
# is no display) for each screen, lets it settle, then samples its CPU time over 10 s. The screens
# and how each is reached are the window test's (tests/game/window/still_screen_test.sh).
# "glide" is level 1 before a touch, where the hand guide never rests, against its floor
# (bench/hand_glide_bare: the hand's sprites moved along the same path in a bare SDL2 window, drawn
# and shown in part the same way), in turns, three times each, sampled the same way; it prints the
# medians and their ratio.
# Usage: bench/idle_cpu.sh [build dir] [screen...]
#   screens: first level1 touched level2 won LevelScene DevScreensSuccess glide (default: all but
#   glide), or a scene
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
shift || true
[ $# -gt 0 ] || set -- first level1 touched level2 won LevelScene DevScreensSuccess
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$@"; fi

# Hundredths of a percent of one core that process $1 used over 10 s, after 6 s of settling.
floor_share() {
  "$build/bench/hand_glide_bare" "$here/../resources" >/dev/null &
  local pid=$! a b
  sleep 6
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat"); sleep 10; b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo $(( (b - a) * 10000 / $(getconf CLK_TCK) / 10 ))
}
game_share() {
  IDLE_REPORT_ONLY=1 "$here/../tests/game/window/still_screen_test.sh" "$build/mirelo" idle level1 |
    sed -n 's/^level1: \([0-9]*\)\.\([0-9]*\) %.*/\1\2/p' | sed 's/^0*\([0-9]\)/\1/'
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
percent() { echo "$(( $1 / 100 )).$(printf %02d $(( $1 % 100 )))"; }

screens=()
for s in "$@"; do [ "$s" = glide ] || screens+=("$s"); done
[ ${#screens[@]} -eq 0 ] || IDLE_REPORT_ONLY=1 "$here/../tests/game/window/still_screen_test.sh" "$build/mirelo" idle "${screens[@]}"
for s in "$@"; do
  [ "$s" = glide ] || continue
  games=() floors=()
  for turn in 1 2 3; do
    games+=("$(game_share)")
    floors+=("$(floor_share)")
    echo "turn $turn: game $(percent "${games[-1]}") %, floor $(percent "${floors[-1]}") % of a core"
  done
  g=$(median "${games[@]}") f=$(median "${floors[@]}")
  echo "level 1 before a touch: game $(percent "$g") %, floor $(percent "$f") %, ratio $(( g * 100 / f / 100 )).$(printf %02d $(( g * 100 / f % 100 )))x"
done
