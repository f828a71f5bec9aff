#!/usr/bin/env bash
# Runs the desktop program under a private Xvfb: the window appears, Escape
# on the main menu quits with status 0, and the score file is written.
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
bin=${1:?usage: desktop_xvfb.sh GULPNIKS_BINARY}
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number: no socket and no lock file for it.
display=
for n in $(seq 90 190); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=$n
    break
  fi
done
if [ -z "$display" ]; then
  echo "skipped: no free X display number"
  exit 77
fi

Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
up=
for _ in $(seq 100); do
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
  if xdotool getmouselocation >/dev/null 2>&1; then
    up=1
    break
  fi
  sleep 0.1
done
if [ -z "$up" ]; then
  echo "skipped: Xvfb could not start on :$display"
  cat "$work/xvfb.log"
  exit 77
fi

mkdir "$work/run"
cd "$work/run" || exit 1
"$bin" >"$work/out.txt" 2>&1 &
game_pid=$!

window=
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Gulpniks Tribute$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  if ! kill -0 "$game_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "FAIL: no window named \"Gulpniks Tribute\" within 20 s"
  cat "$work/out.txt"
  exit 1
fi

# No window manager runs, so focus the window directly; the key then goes
# through XTEST like a real keyboard (SDL ignores synthetic XSendEvent keys).
# Held for a few frames: a press and release within one frame leaves only the
# release code, which no screen acts on. Focus can fail while the window is
# still being mapped, so it is checked, and Escape sent again while the
# program runs on.
press_escape() {
  for _ in $(seq 20); do
    xdotool windowfocus "$window" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
    sleep 0.1
  done
  xdotool keydown Escape
  sleep 0.1
  xdotool keyup Escape
}

status=
for i in $(seq 200); do
  if [ $((i % 25)) -eq 1 ]; then press_escape; fi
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
  cat "$work/out.txt"
  exit 1
fi
if [ ! -f hiscores.dat ]; then
  echo "FAIL: hiscores.dat was not written"
  exit 1
fi
size=$(stat -c %s hiscores.dat)
if [ "$size" -ne 1740 ]; then
  echo "FAIL: hiscores.dat has $size bytes, not 1740"
  exit 1
fi
echo "ok: window shown, Escape quit with status 0, hiscores.dat has 1740 bytes"
