# Shared by the desktop tests (sourced): a private Xvfb, the program run in
# it, and its window. The caller sets `bin` and exits 77 (skipped) when a
# tool is missing or Xvfb cannot start.
# Sets work (a scratch folder, removed at exit), xvfb_pid, game_pid, window.

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
window=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# start_xvfb [WxH]: a server of 1280 x 1024 (or WxH) on a display number
# it picks itself (tests running side by side must not take the same one),
# and that does not reset when its last client leaves (a connection made
# meanwhile would fail); DISPLAY names it.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
    if [ -s "$work/display" ]; then
      export DISPLAY=":$(head -n 1 "$work/display")"
      xdotool getmouselocation >/dev/null 2>&1 && return 0
    fi
    sleep 0.1
  done
  echo "skipped: Xvfb could not start"
  cat "$work/xvfb.log"
  exit 77
}

# fail MESSAGE: says it with what the game wrote, and ends the test.
# A test that shows other files defines its own after sourcing this.
fail() {
  echo "FAIL: $*"
  local f
  for f in "$work/out.txt" "$work/err.txt"; do
    [ -f "$f" ] && cat "$f"
  done
  exit 1
}

# start_game ARGS...: the program in $work/run, its output in $work/out.txt
# and $work/err.txt; waits for its window.
start_game() {
  mkdir -p "$work/run"
  cd "$work/run" || exit 1
  "$bin" "$@" >"$work/out.txt" 2>"$work/err.txt" &
  game_pid=$!
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Gulpniks Tribute$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    if ! kill -0 "$game_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  fail "no window named \"Gulpniks Tribute\" within 20 s"
}

# focus_window [ID]: gives the window (default: the game's) the keyboard.
# No window manager runs, so the focus is set directly; it can fail while
# the window is still being mapped, so it is checked.
focus_window() {
  local id=${1:-$window}
  for _ in $(seq 20); do
    xdotool windowfocus "$id" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] && return 0
    sleep 0.1
  done
  return 1
}

# press KEY...: holds each key for a few frames, then releases it, as a
# person does. Keys go through XTEST like a real keyboard (SDL ignores
# synthetic XSendEvent keys).
press() {
  local k
  for k in "$@"; do
    xdotool keydown "$k"
    sleep 0.1
    xdotool keyup "$k"
    sleep 0.1
  done
}

# wait_game_exit SECONDS: sets status to the program's exit status, or
# leaves it empty if it still runs after that long.
wait_game_exit() {
  status=
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      status=$?
      game_pid=
      return
    fi
    sleep 0.1
  done
}

# wait_until SECONDS COMMAND...: until COMMAND succeeds, tried every 0.1 s;
# false when it has not after SECONDS.
wait_until() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# check_scores_written: hiscores.dat exists with its 1740 bytes.
check_scores_written() {
  if [ ! -f hiscores.dat ]; then
    echo "FAIL: hiscores.dat was not written"
    exit 1
  fi
  local size
  size=$(stat -c %s hiscores.dat)
  if [ "$size" -ne 1740 ]; then
    echo "FAIL: hiscores.dat has $size bytes, not 1740"
    exit 1
  fi
}
