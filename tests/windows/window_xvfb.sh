#!/usr/bin/env bash
# The Windows program's window under Wine in a private Xvfb, started as its
# users start it: keys reach the menus, F12 saves the frame the headless
# host draws for the same keys, and Quit saves the scores (an Erase of the
# Hall of Fame, here) as the headless program does, into a score file
# beside the program (a copy in a folder of its own).
# The window is sized for the screen: on a screen of SCREEN (WxH, default
# 1280x1024) it is EXPECTED (default 960x720).
#   window_xvfb.sh WINDOWS_EXE NATIVE_BIN HOW [SCREEN EXPECTED]
# HOW is how it is started, none with an SDL variable:
#   explorer   as Explorer does: from its folder, with a Windows
#              environment that holds no DISPLAY, WAYLAND_DISPLAY or
#              SDL_VIDEODRIVER, without a console or standard files
#   elsewhere  the same environment, from a command prompt in another
#              folder (where F12 saves, and the scores still go beside it)
#   plain      straight from Wine, DISPLAY set (as on a PC with an X server)
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
exe=$(realpath "${1:?usage: window_xvfb.sh WINDOWS_EXE NATIVE_BIN HOW}")
native=$(realpath "${2:?usage: window_xvfb.sh WINDOWS_EXE NATIVE_BIN HOW}")
how=${3:?usage: window_xvfb.sh WINDOWS_EXE NATIVE_BIN HOW [SCREEN EXPECTED]}
screen=${4:-1280x1024}
expected=${5:-960x720}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../xvfb/xvfb_lib.sh"

# The copy runs in the build's Wine prefix.
mkdir "$work/program"
cp "$exe" "$work/program/gulpniks.exe"
export GULP_WINEPREFIX=${GULP_WINEPREFIX:-$(dirname "$exe")/wine}
# Wine's programs share one server per prefix, and its desktop keeps the X
# display it started with: a server of earlier (windowless) runs is waited
# out, so that this one starts on the Xvfb below; and none is left behind.
WINEPREFIX=$GULP_WINEPREFIX /usr/lib/wine/wineserver -w 2>/dev/null || true
trap 'cleanup; WINEPREFIX=$GULP_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null' EXIT

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
clear_env='set DISPLAY=&& set WAYLAND_DISPLAY=&& set SDL_VIDEODRIVER=&&'
bin=$work/start
case $how in
  explorer)
    printf '#!/bin/sh\ncd "%s" && exec "%s" cmd /c "%s start /wait gulpniks.exe"\n' \
      "$work/program" "$here/wine.sh" "$clear_env" >"$bin"
    shots=$work/program ;;
  elsewhere)
    printf '#!/bin/sh\nexec "%s" cmd /c "%s %s"\n' \
      "$here/wine.sh" "$clear_env" "$(windows_path "$work/program/gulpniks.exe")" >"$bin"
    shots=$work/run ;;
  plain)
    printf '#!/bin/sh\nexec "%s" "%s"\n' "$here/wine.sh" "$work/program/gulpniks.exe" >"$bin"
    shots=$work/run ;;
  *) echo "window_xvfb.sh: HOW is explorer, elsewhere or plain" >&2; exit 2 ;;
esac
chmod +x "$bin"

start_xvfb "$screen"
start_game
# (It may still be resized to its frame once shown.)
for _ in $(seq 30); do
  size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  [ "$size" = "$expected" ] && break
  sleep 0.1
done
if [ "$size" != "$expected" ]; then
  echo "FAIL ($how): a window of $size on a $screen screen, not $expected"
  exit 1
fi
focus_window || { echo "FAIL ($how): the window cannot take the focus"; exit 1; }
sleep 1
press Down Down Down Return Down Return  # Options, Erase Hall of Fame, Yes
sleep 1
press F12
for _ in $(seq 50); do
  [ -s "$shots/gulpniks-0001.png" ] && break
  sleep 0.1
done
if [ ! -s "$shots/gulpniks-0001.png" ]; then
  echo "FAIL ($how): F12 saved no gulpniks-0001.png in $shots"
  cat "$work/err.txt"
  exit 1
fi
press Escape Escape  # back to the main menu, and Quit
wait_game_exit 10
[ -n "$status" ] || { echo "FAIL ($how): Esc on the main menu did not quit"; exit 1; }
[ "$status" -eq 0 ] || { echo "FAIL ($how): exit status $status"; cat "$work/err.txt"; exit 1; }

# The same keys headless.
mkdir "$work/headless"
cd "$work/headless" || exit 1
printf 'tap Down\ntap Down\ntap Down\ntap Enter\ntap Down\ntap Enter\nwait 5\nshot menu.png\ntap Esc\nwait 5\ntap Esc\nwait 5\n' >script.txt
"$native" --headless --seed 1 --script script.txt >/dev/null 2>err.txt || { cat err.txt; exit 1; }
if ! cmp -s "$shots/gulpniks-0001.png" "$work/headless/menu.png"; then
  echo "FAIL ($how): the F12 shot differs from the headless frame"
  exit 1
fi
if [ -e "$work/run/hiscores.dat" ] && [ "$shots" != "$work/program" ]; then
  echo "FAIL ($how): the scores were saved in the folder it was started from"
  exit 1
fi
if ! cmp -s "$work/program/hiscores.dat" "$work/headless/hiscores.dat"; then
  echo "FAIL ($how): Quit did not save the erased Hall of Fame beside the program"
  exit 1
fi
echo "ok ($how): the window opened at $size on $screen, keys reached the menus, F12 shot the headless frame," \
  "Quit saved beside the program"
