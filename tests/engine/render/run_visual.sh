#!/bin/sh
# Runs the visual test cases of a test binary in a real window on a virtual X server.
# Exit 77 (skipped) where there is no xvfb-run.
# The search for a free display starts at a number drawn from the process id, so that several test
# runs on one machine (other checkouts, other build folders) do not race for the same display.
# -noreset: each test case opens and closes its own window, and a server that resets when its
# last client leaves refuses the next one for a moment ("x11 not available" under load).
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run not found: visual test skipped"; exit 77; }
exec xvfb-run -a -n $(( 100 + $$ % 800 )) -s "-screen 0 1280x1024x24 -noreset" "$1" --gtest_filter="$2"
