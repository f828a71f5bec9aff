#!/usr/bin/env bash
# The desktop program and its display under a private Xvfb of 1280 x 1024:
# --scale 5 (1600 x 1200) opens a window of scale 4 that fits, saying so;
# when the X server goes away under the running game, the score file is
# saved and the program ends with status 1.
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
bin=${1:?usage: desktop_display_xvfb.sh GULPNIKS_BINARY}
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
. "$(dirname "$0")/xvfb_lib.sh"

start_xvfb
start_game --scale 5

size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
if [ "$size" != 1280x960 ]; then
  echo "FAIL: --scale 5 on a 1280 x 1024 screen opened a window of $size, not 1280x960"
  exit 1
fi
if ! grep -q 'scale 5 (1600 x 1200).*scale 4 (1280 x 960)' "$work/err.txt"; then
  echo "FAIL: no line on standard error says the scale was lowered:"
  cat "$work/err.txt"
  exit 1
fi

# The game at play when the server dies, so that it is drawing and reading.
focus_window
press Return Return
sleep 0.5
kill -TERM "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
wait_game_exit 20
if [ -z "$status" ]; then
  echo "FAIL: the program still runs 20 s after its display went away"
  exit 1
fi
if [ "$status" -ne 1 ]; then
  echo "FAIL: exit status $status after the display went away, not 1"
  cat "$work/err.txt"
  exit 1
fi
check_scores_written
if ! grep -q 'connection to the display was lost' "$work/err.txt"; then
  echo "FAIL: no line on standard error says the display was lost:"
  cat "$work/err.txt"
  exit 1
fi
echo "ok: --scale 5 lowered to a 1280 x 960 window; a lost display saved hiscores.dat, status 1"
