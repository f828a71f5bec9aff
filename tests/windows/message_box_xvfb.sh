#!/usr/bin/env bash
# What the Windows program says where it has no console, started as
# Explorer starts it (under Wine in a private Xvfb, no DISPLAY or SDL
# variable in its environment):
#  - a fatal error (the data folder cannot be made: %APPDATA%\Gulpniks is a
#    file) shows a message box titled "Gulpniks Tribute stopped", and once
#    it is closed the program ends with status 1; a headless run shows none;
#  - started from inside a zip (a folder in the temporary folder, where
#    Explorer unpacks it) it says once, in a box, to unpack the zip first,
#    then plays, and keeps the scores in %APPDATA%\Gulpniks, not beside it.
#   message_box_xvfb.sh WINDOWS_EXE
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
exe=$(realpath "${1:?usage: message_box_xvfb.sh WINDOWS_EXE}")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../xvfb/xvfb_lib.sh"

export GULP_WINEPREFIX=${GULP_WINEPREFIX:-$(dirname "$exe")/wine}
WINEPREFIX=$GULP_WINEPREFIX /usr/lib/wine/wineserver -w 2>/dev/null || true
# The prefix's own folders, as Windows names them, here.
unix_path() {
  "$here/wine.sh" cmd /c "echo %$1%" | tr -d '\r' | sed "s|^C:|$GULP_WINEPREFIX/drive_c|; s|\\\\|/|g"
}
appdata=$(unix_path APPDATA)
temp=$(unix_path TEMP)
[ -d "$appdata" ] && [ -d "$temp" ] || { echo "FAIL: no APPDATA ($appdata) or TEMP ($temp)"; exit 1; }
# The server those questions started has no display: it goes, so that the
# program's starts the one of the Xvfb below.
WINEPREFIX=$GULP_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
data=$appdata/Gulpniks
zipped=$temp/Temp1_gulpniks-windows-x64.zip
# A data folder of earlier runs is put back as it was.
[ -e "$data" ] && mv "$data" "$work/data-before"
restore() {
  rm -rf "$data" "$zipped"
  [ -e "$work/data-before" ] && mv "$work/data-before" "$data"
}
trap 'restore; cleanup; WINEPREFIX=$GULP_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null' EXIT

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
# explorer_start FOLDER ARGS...: gulpniks.exe in FOLDER, started there
# without a console, standard files or display variables.
explorer_start() {
  local folder=$1
  shift
  (cd "$folder" && exec "$here/wine.sh" cmd /c \
    "set DISPLAY=&& set WAYLAND_DISPLAY=&& set SDL_VIDEODRIVER=&& start /wait gulpniks.exe $*") \
    >"$work/out.txt" 2>"$work/err.txt" &
  game_pid=$!
}
# wait_window TITLE: sets window to the visible window of that title.
wait_window() {
  window=
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAIL: no window named \"$1\" within 20 s"
  cat "$work/out.txt" "$work/err.txt"
  exit 1
}
# close_box: its button takes Enter; sent again until the box has gone.
close_box() {
  local box=$window
  for i in $(seq 50); do
    if [ $((i % 10)) -eq 1 ]; then
      focus_window "$box"
      xdotool key Return
    fi
    xdotool getwindowname "$box" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "FAIL: the message box did not close on Enter"
  exit 1
}

start_xvfb
mkdir "$work/program"
cp "$exe" "$work/program/gulpniks.exe"

# A fatal error of a window run.
echo "not a folder" >"$data"
explorer_start "$work/program" --data-folder
wait_window "Gulpniks Tribute stopped"
if xdotool search --onlyvisible --name '^Gulpniks Tribute$' >/dev/null 2>&1; then
  echo "FAIL: the game's window opened although the data folder cannot be made"
  exit 1
fi
close_box
wait_game_exit 10
[ "${status:-x}" = 1 ] || { echo "FAIL: exit status ${status:-(still running)} after the box, not 1"; exit 1; }
rm -f "$data"

# A headless run has no window, and no one to close a box: it ends at once.
explorer_start "$work/program" --headless --script missing.txt
wait_game_exit 10
[ "${status:-x}" = 2 ] || { echo "FAIL: a headless run without its script: status ${status:-(still running)}, not 2"; exit 1; }

# Inside a zip.
mkdir -p "$zipped/gulpniks-windows-x64"
cp "$exe" "$zipped/gulpniks-windows-x64/gulpniks.exe"
explorer_start "$zipped/gulpniks-windows-x64"
wait_window "Gulpniks Tribute: unpack the zip first"
close_box
wait_window "Gulpniks Tribute"
focus_window || { echo "FAIL: the window cannot take the focus"; exit 1; }
sleep 1
press Down Down Down Return Down Return Escape Escape  # Erase Hall of Fame, Quit
wait_game_exit 10
[ "${status:-x}" = 0 ] || { echo "FAIL: exit status ${status:-(still running)} after Quit, not 0"; exit 1; }
if [ -e "$zipped/gulpniks-windows-x64/hiscores.dat" ] || [ "$(stat -c %s "$data/hiscores.dat" 2>/dev/null)" != 1740 ]; then
  echo "FAIL: run from inside a zip, the scores were not kept in %APPDATA%\\Gulpniks"
  ls -la "$zipped/gulpniks-windows-x64" "$data"
  exit 1
fi
echo "ok: a fatal error showed its box and ended with status 1; run from inside a zip," \
  "it said to unpack it first and kept the scores in %APPDATA%\\Gulpniks"
