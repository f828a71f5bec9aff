#!/usr/bin/env bash
# The Windows program's window under Wine in a private Xvfb: keys reach the
# menus, F12 saves the frame the headless host draws for the same keys, and
# Quit saves the scores (an Erase of the Hall of Fame, here) as the
# headless program does, into a score file beside the program (a copy in
# a folder of its own). window_xvfb.sh WINDOWS_EXE NATIVE_BIN.
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
exe=$(realpath "${1:?usage: window_xvfb.sh WINDOWS_EXE NATIVE_BIN}")
native=$(realpath "${2:?usage: window_xvfb.sh WINDOWS_EXE NATIVE_BIN}")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../xvfb/xvfb_lib.sh"

# The copy runs in the build's Wine prefix.
mkdir "$work/program"
cp "$exe" "$work/program/gulpniks.exe"
export GULP_WINEPREFIX=${GULP_WINEPREFIX:-$(dirname "$exe")/wine}
bin=$work/program/run
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$here/wine.sh" "$work/program/gulpniks.exe" >"$bin"
chmod +x "$bin"
# Wine's programs share one server per prefix, and its desktop keeps the X
# display it started with: a server of earlier (windowless) runs is waited
# out, so that this one starts on the Xvfb below.
WINEPREFIX=$GULP_WINEPREFIX /usr/lib/wine/wineserver -w 2>/dev/null || true

start_xvfb
start_game
focus_window || { echo "FAIL: the window cannot take the focus"; exit 1; }
sleep 1
press Down Down Down Return Down Return  # Options, Erase Hall of Fame, Yes
sleep 1
press F12
for _ in $(seq 50); do
  [ -s gulpniks-0001.png ] && break
  sleep 0.1
done
[ -s gulpniks-0001.png ] || { echo "FAIL: F12 saved no gulpniks-0001.png"; cat "$work/err.txt"; exit 1; }
press Escape Escape  # back to the main menu, and Quit
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then echo "FAIL: Esc on the main menu did not quit"; exit 1; fi
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; cat "$work/err.txt"; exit 1; }

# The same keys headless.
mkdir "$work/headless"
cd "$work/headless" || exit 1
printf 'tap Down\ntap Down\ntap Down\ntap Enter\ntap Down\ntap Enter\nwait 5\nshot menu.png\ntap Esc\nwait 5\ntap Esc\nwait 5\n' >script.txt
"$native" --headless --seed 1 --script script.txt >/dev/null 2>err.txt || { cat err.txt; exit 1; }
cd "$work/run" || exit 1
if ! cmp -s gulpniks-0001.png "$work/headless/menu.png"; then
  echo "FAIL: the F12 shot differs from the headless frame"
  exit 1
fi
if [ -e hiscores.dat ] || ! cmp -s "$work/program/hiscores.dat" "$work/headless/hiscores.dat"; then
  echo "FAIL: Quit did not save the erased Hall of Fame beside the program"
  exit 1
fi
echo "ok: keys reached the menus, F12 shot the headless frame, Quit saved"
