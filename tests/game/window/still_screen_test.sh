#!/bin/bash
# The real game in a real window under Xvfb, left alone: what is shown keeps changing over time
# with no input at all, and a screen with nothing left to change sleeps.
# Usage: still_screen_test.sh MIRELO CASE    (run by ctest -L visual, inside xvfb-run)
# Cases: first-start, advert, discarded-line, small-screen, idle SCREEN...
# The state is read from the window itself: xdotool finds it, ImageMagick's import reads its
# pixels (neither sends the game an event), and /proc gives its CPU time.
set -u
mirelo=$1
case_name=$2
shift 2
for tool in xdotool import convert; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool not found: skipped"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }

work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; [ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$KEEP_SHOTS"/ 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/mirelo.out" ] && tail -20 "$work/mirelo.out"; exit 1; }

start_game() {
  XDG_CACHE_HOME=$work/cache SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$mirelo" --data-dir "$work/data" "$@" >"$work/mirelo.out" 2>&1 &
  pid=$!
  t0=$(date +%s.%N)
  # A cold start under sanitizers on a loaded machine can take several seconds to show its window.
  for _ in $(seq $((${WINDOW_WAIT_SECONDS:-30} * 20))); do
    window=$(xdotool search --name '^Mirelo$' 2>/dev/null | head -1)
    [ -n "$window" ] && return
    kill -0 "$pid" 2>/dev/null || fail "the game ended before it showed a window"
    sleep 0.05
  done
  fail "no window after ${WINDOW_WAIT_SECONDS:-30} s"
}
# Seconds since the game was started.
since_start() { echo "$(date +%s.%N) - $t0" | bc; }
sleep_until() { local s; s=$(echo "$1 - $(since_start)" | bc); [ "${s:0:1}" = "-" ] || sleep "$s"; }
shoot() { import -window "$window" "$work/$1.png" || fail "cannot read the window"; }
# How many pixels of shot $1 inside WxH+X+Y ($2) are close to colour $3.
count() { convert "$work/$1.png" -crop "$2" +repage -fuzz 12% -fill red -opaque "$3" -fill black +opaque red -format "%[fx:int(mean.r*w*h)]" info:; }
green_button() { [ "$(count "$1" "$2" "srgb(88,219,110)")" -gt 500 ]; }   # a primary button's face
countdown_digit() { [ "$(count "$1" 100x140+220+400 "srgb(26,156,192)")" -gt 500 ]; }
# Pixels that differ by more than a little between two shots, inside WxH+X+Y.
differing() { compare -metric AE -fuzz 8% -extract "$3" "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# Share of one core the game used over $1 seconds, in hundredths of a percent.
cpu_share() {
  local a b
  a=$(cpu_ticks); sleep "$1"; b=$(cpu_ticks)
  echo $(( (b - a) * 10000 / $(getconf CLK_TCK) / $1 ))
}

case "$case_name" in
first-start)
  # A first start: the intro's bar fills and the start screen's Play button shows within 3 s.
  start_game
  sleep_until 3
  shoot start
  green_button start 160x60+190+600 || fail "no Play button 3 s after a first start"
  ;;
advert)
  # The advert stand-in counts down from 5 and offers its close button within 7 s.
  start_game --scene DevScreensAdvert
  sleep_until 2
  shoot early
  countdown_digit early || fail "no countdown digit on the advert"
  green_button early 160x60+190+690 && fail "the interstitial can be closed before its countdown"
  sleep_until 7
  shoot late
  green_button late 160x60+190+690 || fail "no Close button 7 s after the advert opened"
  countdown_digit late && fail "the countdown still shows"
  ;;
discarded-line)
  # A line released away from a port is gone from the screen within 0.5 s of the release.
  start_game --level 2
  sleep_until 2
  shoot before
  xdotool mousemove --window "$window" 325 243 mousedown 1 \
    mousemove --window "$window" 280 243 sleep 0.05 mousemove --window "$window" 220 243 sleep 0.05 \
    mousemove --window "$window" 160 243 sleep 0.05 mousemove --window "$window" 100 243 sleep 0.05 \
    mousemove --window "$window" 60 300 sleep 0.2
  shoot drawn
  xdotool mouseup 1
  sleep 0.5
  shoot released
  [ "$(differing before drawn 250x40+60+223)" -gt 300 ] || fail "the drag drew no line"
  n=$(differing before released 250x40+60+223)
  [ "$n" -lt 30 ] || fail "$n pixels of the discarded line still on screen 0.5 s after the release"
  ;;
idle)
  # Each screen, once its pop-ins are over, stays under 1 % of a core while left alone: a frame
  # equal to the one shown is not drawn, and one where an animal plays its loop now and then (it
  # rests some seconds between loops) draws only the animal's part of the window (whole frames
  # cost 1.0-2.2 %, a loop that never rested 8-11 %). Screens: "first" (the start screen after a
  # first start's intro), "level2" (a dirty animal waiting), "touched" (level 1 after a line was
  # started and let go: no hand, no hint), "won" (the success dialog over level 1 won by a real
  # drag, the washed animal under it), "level1" (before any touch: the hand glides along the hint
  # line every frame, sampled once the hint lines' first breaths are over; drawing its part of the
  # window costs about a fifth of a core where whole frames cost 76-94 %), or a scene name.
  # IDLE_REPORT_ONLY=1 reports without failing (bench/idle_cpu.sh).
  for screen in "$@"; do
    bound=100 settle=4
    case "$screen" in
    first) start_game ;;
    level1) start_game --level 1; bound=6000 settle=6 ;;   # the hand moves until a first touch
    level2) start_game --level 2 ;;
    touched)
      start_game --level 1
      sleep_until 2
      xdotool mousemove --window "$window" 270 218 mousedown 1 mousemove --window "$window" 270 240 \
        sleep 0.1 mousemove --window "$window" 300 260 sleep 0.1 mouseup 1
      ;;
    won)
      start_game --level 1
      sleep_until 2
      # Level 1's solution: one line straight down from the tap's port to the tub's.
      xdotool mousemove --window "$window" 270 218 mousedown 1
      for y in $(seq 230 15 745); do xdotool mousemove --window "$window" 270 "$y" sleep 0.02; done
      xdotool mouseup 1
      sleep_until 12
      shoot won
      green_button won 300x200+120+500 || fail "no success dialog 10 s after level 1 was won"
      ;;
    LevelScene) start_game --scene LevelScene ;;
    *) start_game --scene "$screen" ;;
    esac
    sleep_until $(( $(printf %.0f "$(since_start)") + settle ))
    share=$(cpu_share 10)
    echo "$screen: $((share / 100)).$(printf %02d $((share % 100))) % of a core"
    [ -n "${IDLE_REPORT_ONLY:-}" ] || [ "$share" -lt "$bound" ] || fail "$screen uses $share/100 % of a core while still (bound $bound)"
    kill "$pid"; wait "$pid" 2>/dev/null; pid=
  done
  ;;
small-screen)
  # On a screen shorter than the default window (a 1280x800 laptop), the window opens whole on it,
  # its shape kept.
  start_game
  sleep_until 3
  eval "$(xdotool getdisplaygeometry --shell | sed 's/^/SCREEN_/')"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$Y" -ge 0 ] && [ $((Y + HEIGHT)) -le "$SCREEN_HEIGHT" ] && [ "$X" -ge 0 ] &&
    [ $((X + WIDTH)) -le "$SCREEN_WIDTH" ] || fail "window ${WIDTH}x${HEIGHT}+$X+$Y on a ${SCREEN_WIDTH}x${SCREEN_HEIGHT} screen"
  [ $(( WIDTH * 960 / HEIGHT )) -ge 535 ] && [ $(( WIDTH * 960 / HEIGHT )) -le 545 ] || fail "shape lost: ${WIDTH}x${HEIGHT}"
  ;;
*) echo "unknown case $case_name"; exit 2 ;;
esac
echo "ok: $case_name"
