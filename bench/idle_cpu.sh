#!/usr/bin/env bash
# CPU share of the game on screens left alone: starts mirelo in a window (under xvfb-run when there
# is no display) for each screen, lets it settle, then samples its CPU time over 10 s. The screens
# and how each is reached are the window test's (tests/game/window/still_screen_test.sh).
# Usage: bench/idle_cpu.sh [build dir] [screen...]
#   screens: first level1 touched level2 won LevelScene DevScreensSuccess (default: all), or a scene
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
shift || true
[ $# -gt 0 ] || set -- first level1 touched level2 won LevelScene DevScreensSuccess
run() {
  if [ -z "${DISPLAY:-}" ]; then xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; else "$@"; fi
}
IDLE_REPORT_ONLY=1 run "$here/../tests/game/window/still_screen_test.sh" "$build/mirelo" idle "$@"
