#!/usr/bin/env bash
# Starts a program under Xvfb, waits, saves a screenshot of the whole screen, stops the program.
# usage: scripts/screenshot.sh OUT.png SECONDS PROGRAM [ARGS...]
set -euo pipefail
out=$1; wait_s=$2; shift 2
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  "$@" & pid=$!
  sleep '"$wait_s"'
  /usr/bin/import -window root '"$out"'
  kill $pid 2>/dev/null || true
' _ "$@"
