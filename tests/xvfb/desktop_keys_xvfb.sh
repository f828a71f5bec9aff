#!/usr/bin/env bash
# The desktop's keys under a private Xvfb: paused in a game, Alt, Super,
# Alt+Tab and Alt+Enter leave the pause box up (they never reach the game),
# while a key of the game's ends it.
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
bin=${1:?usage: desktop_keys_xvfb.sh GULPNIKS_BINARY}
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
. "$(dirname "$0")/xvfb_lib.sh"

# shot N: F12, then waits for gulpniks-000N.png.
shot() {
  press F12
  wait_until 5 test -s "gulpniks-000$1.png" && return 0
  echo "FAIL: F12 saved no gulpniks-000$1.png"
  exit 1
}

start_xvfb
start_game
focus_window || { echo "FAIL: the window cannot take the focus"; exit 1; }

press Return Return  # Play the game!, Multiples
sleep 0.5
press Return  # pause
sleep 0.5
shot 1
press Alt_L Super_L
xdotool keydown Alt_L
press Tab Return Return  # Alt+Tab, Alt+Enter twice (fullscreen and back)
xdotool keyup Alt_L
sleep 0.3
shot 2
if ! cmp -s gulpniks-0001.png gulpniks-0002.png; then
  echo "FAIL: Alt, Super, Alt+Tab or Alt+Enter ended the pause"
  exit 1
fi
press Tab  # a key of the game's: the pause ends, the box goes
sleep 0.3
shot 3
if cmp -s gulpniks-0001.png gulpniks-0003.png; then
  echo "FAIL: Tab did not end the pause"
  exit 1
fi
echo "ok: Alt, Super, Alt+Tab and Alt+Enter kept the pause; Tab ended it"
