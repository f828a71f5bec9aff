#!/usr/bin/env bash
# Runs the desktop program under a private Xvfb: the window appears, Escape
# on the main menu quits with status 0, and the score file is written.
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
bin=${1:?usage: desktop_xvfb.sh GULPNIKS_BINARY}
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
. "$(dirname "$0")/xvfb_lib.sh"

start_xvfb
start_game

# Escape is sent again while the program runs on (the first may come
# before the window takes keys).
status=
for i in $(seq 200); do
  if [ $((i % 25)) -eq 1 ]; then
    focus_window
    xdotool keydown Escape
    sleep 0.1
    xdotool keyup Escape
  fi
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid"
    status=$?
    game_pid=
    break
  fi
  sleep 0.1
done
if [ -z "$status" ]; then
  echo "FAIL: the program did not quit within 20 s of Escape"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "FAIL: exit status $status"
  cat "$work/out.txt" "$work/err.txt"
  exit 1
fi
check_scores_written
echo "ok: window shown, Escape quit with status 0, hiscores.dat has 1740 bytes"
