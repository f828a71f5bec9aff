#!/usr/bin/env bash
# The desktop program without the focus, under a private Xvfb: with the
# keyboard given elsewhere the title says "(paused)" and the game stands
# still (no frame is shown), given back it runs on; SIGTERM while paused
# quits as ever, saving the score file.
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
bin=${1:?usage: desktop_focus_xvfb.sh GULPNIKS_BINARY}
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
. "$(dirname "$0")/xvfb_lib.sh"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_title TEXT: the window's title becomes TEXT within 5 s.
title_is() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }
wait_title() {
  wait_until 5 title_is "$1" && return 0
  echo "FAIL: the title is \"$(xdotool getwindowname "$window")\", not \"$1\""
  exit 1
}

start_xvfb
started=$(now_ms)
start_game --stats
root=$(xdotool search --maxdepth 0 --name '' | head -n 1)
focus_window || { echo "FAIL: the window cannot take the focus"; exit 1; }
focus_window "$root"
wait_title "Gulpniks Tribute (paused)"
focus_window
wait_title "Gulpniks Tribute"
focus_window "$root"
wait_title "Gulpniks Tribute (paused)"
paused=$(now_ms)
sleep 3
wait_title "Gulpniks Tribute (paused)"
kill -TERM "$game_pid"
wait_game_exit 10
if [ "$status" != 0 ]; then
  echo "FAIL: SIGTERM while paused: exit status ${status:-none (still running)}, not 0"
  cat "$work/err.txt"
  exit 1
fi
check_scores_written

# The pacing shows at most one frame per 70th of a second: if the game
# stood still, all its frames fit into the time before the pause.
frames=$(sed -n 's/^frames shown: //p' "$work/err.txt")
most=$(((paused - started) * 70 / 1000 + 2))
if [ -z "$frames" ] || [ "$frames" -gt "$most" ]; then
  echo "FAIL: ${frames:-no} frames shown, more than the $most that fit before the pause"
  exit 1
fi
echo "ok: without the focus the game stood still ($frames frames of at most $most); SIGTERM quit"
