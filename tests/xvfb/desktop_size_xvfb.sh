#!/usr/bin/env bash
# The window's size on a screen of a given size: desktop_size_xvfb.sh
# GULPNIKS_BINARY SCREEN EXPECTED [OPTIONS...] starts the program with the
# options under a private Xvfb of SCREEN (WxH) and expects a window of
# EXPECTED (WxH): without --scale the largest whole scale that suits the
# screen, never below 960 x 720 where that fits; --scale N wins.
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
bin=${1:?usage: desktop_size_xvfb.sh GULPNIKS_BINARY SCREEN EXPECTED [OPTIONS...]}
screen=${2:?}
expected=${3:?}
shift 3
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
. "$(dirname "$0")/xvfb_lib.sh"

start_xvfb "$screen"
start_game "$@"
# The window may still be resized to its frame once shown: the size is
# read once it has held still.
size=
for _ in $(seq 30); do
  now=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  [ -n "$now" ] && [ "$now" = "$size" ] && break
  size=$now
  sleep 0.1
done
kill -TERM "$game_pid"
wait_game_exit 20
if [ "$size" != "$expected" ]; then
  echo "FAIL: ${*:-no options} on a $screen screen opened a window of $size, not $expected"
  cat "$work/err.txt"
  exit 1
fi
if [ "${status:-x}" != 0 ]; then
  echo "FAIL: exit status ${status:-(still running)} after SIGTERM"
  cat "$work/err.txt"
  exit 1
fi
echo "ok: ${*:-no options} on a $screen screen: a window of $size"
