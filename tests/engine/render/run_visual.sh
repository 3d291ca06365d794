#!/bin/sh
# Runs the visual test cases of a test binary in a real window on a virtual X server.
# Exit 77 (skipped) where there is no xvfb-run.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run not found: visual test skipped"; exit 77; }
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$1" --gtest_filter="$2"
