#!/usr/bin/env bash
# CPU share of the game while nothing on screen moves: starts mirelo in a window (under xvfb-run
# when there is no display), lets it settle, then samples its CPU time over 10 s.
# Usage: bench/idle_cpu.sh [build dir] [scene]
set -euo pipefail
build=${1:-build}
scene=${2:-Gallery}
data=$(mktemp -d)
trap 'rm -rf "$data"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true' EXIT

run() {
  if [ -z "${DISPLAY:-}" ]; then xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; else "$@"; fi
}
run "$build/mirelo" --data-dir "$data" --scene "$scene" >/dev/null 2>&1 &
sleep 4   # start-up, first frames, pop-in animations
pid=$(pgrep -n -f "$build/mirelo --data-dir $data" || true)
[ -n "$pid" ] || { echo "idle_cpu: mirelo did not start"; exit 1; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); sleep 10; t1=$(ticks)
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$scene" 'BEGIN { printf "idle_cpu: %s scene, %.2f%% of one core over 10 s\n", s, (b - a) / hz / 10 * 100 }'
