#!/usr/bin/env bash
# The window's modes under a private Xvfb of 1280 x 1024: the size --scale
# asks for; then, with a window manager (fullscreen needs one), fullscreen
# at start, F11 and Alt+Enter into fullscreen and back, and resizing from
# outside; in each the picture fills the largest 4:3 rectangle, letterboxed,
# and shows the frame.
# Exit 77 (skipped) when Xvfb, xdotool or openbox is missing or Xvfb cannot
# start.
set -u
bin=${1:?usage: desktop_modes_xvfb.sh GULPNIKS_BINARY X_PICTURE}
picture=${2:?usage: desktop_modes_xvfb.sh GULPNIKS_BINARY X_PICTURE}
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
case $picture in /*) ;; *) picture=$PWD/$picture ;; esac
if ! command -v openbox >/dev/null 2>&1; then
  echo "skipped: openbox is not installed"
  exit 77
fi
. "$(dirname "$0")/xvfb_lib.sh"
. "$(dirname "$0")/xvfb_picture.sh"

start_xvfb

# size_at_start: reads lines of options and the window's size they give.
size_at_start() {
  while read -r args size; do
    # shellcheck disable=SC2086
    start_game $args
    wait_geometry "$size"
    kill -TERM "$game_pid"
    wait_game_exit 10
    if [ "$status" != 0 ]; then
      echo "FAIL: the game with \"$args\" ended with status ${status:-none} after SIGTERM"
      exit 1
    fi
    echo "ok: \"$args\" opens a window of $size"
  done
}

# Without a window manager the whole screen is free for the window.
size_at_start <<'CASES'
--seed=1                960x720
--scale=1               320x240
--scale=2               640x480
--scale=4               1280x960
CASES

openbox --startup "touch $work/wm.ready" >"$work/wm.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; cleanup' EXIT
for _ in $(seq 100); do
  [ -e "$work/wm.ready" ] && break
  sleep 0.1
done
[ -e "$work/wm.ready" ] || { echo "FAIL: openbox did not start"; cat "$work/wm.log"; exit 1; }

size_at_start <<'CASES'
--fullscreen            1280x1024
CASES

start_game --seed 1
pause_game
check_picture "windowed at 960x720"

# The key (xdotool's name; with + held together), the size after it.
while read -r keys size; do
  focus_window
  xdotool keydown "$keys"
  sleep 0.1
  xdotool keyup "$keys"
  wait_geometry "$size"
  check_picture "$keys to $size"
done <<'CASES'
F11             1280x1024
F11             960x720
alt+Return      1280x1024
alt+Return      960x720
CASES

# Resized from outside: wider than 4:3 (bars left and right), then taller.
for size in 1000x600 500x700 960x720; do
  xdotool windowsize "$window" "${size%x*}" "${size#*x}"
  wait_geometry "$size"
  check_picture "resized to $size"
done

kill -TERM "$game_pid"
wait_game_exit 10
[ "$status" = 0 ] || { echo "FAIL: status ${status:-none} after SIGTERM"; exit 1; }
