#!/usr/bin/env bash
# Who draws the window under a private Xvfb, as --stats reports it at exit
# (on standard error, the line before the frame count):
# by default the window surface, chosen without asking OpenGL (this X
# server renders in software); --renderer software and accelerated as
# asked; GULPNIKS_GL_CHECK=1 asks OpenGL all the same and, hearing a
# software rasteriser, takes the window surface too. Each path shows the
# frame in the window.
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
bin=${1:?usage: desktop_renderer_xvfb.sh GULPNIKS_BINARY X_PICTURE}
picture=${2:?usage: desktop_renderer_xvfb.sh GULPNIKS_BINARY X_PICTURE}
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
case $picture in /*) ;; *) picture=$PWD/$picture ;; esac
. "$(dirname "$0")/xvfb_lib.sh"
. "$(dirname "$0")/xvfb_picture.sh"

start_xvfb

# The value of GULPNIKS_GL_CHECK, the --renderer option, then what the
# line of --stats that names the path must say (an extended regular expression).
surface='gulpniks: window surface, drawn by the processor'
while read -r check renderer expected; do
  export GULPNIKS_GL_CHECK=$check
  start_game --stats --renderer "$renderer"
  unset GULPNIKS_GL_CHECK
  pause_game
  check_picture "--renderer $renderer, GULPNIKS_GL_CHECK=$check"
  kill -TERM "$game_pid"
  wait_game_exit 10
  said=$(grep -B 1 -m 1 "^frames shown: " "$work/err.txt" | head -n 1)
  if [ "$status" != 0 ] || ! [[ $said =~ ^${expected}$ ]]; then
    echo "FAIL: --renderer $renderer, GULPNIKS_GL_CHECK=$check: status ${status:-none}, said"
    echo "  $said"
    echo "expected: $expected"
    cat "$work/err.txt"
    exit 1
  fi
  echo "ok: $said"
done <<CASES
0 auto         $surface \(([^,)]+, )?an X server without direct rendering\)
0 software     $surface
0 accelerated  gulpniks: opengl renderer
1 auto         $surface \(OpenGL reports "[^"]*(llvmpipe|softpipe|swrast)[^"]*"\)
CASES
