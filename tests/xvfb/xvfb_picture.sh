# Shared by the desktop tests of the window's picture (sourced after
# xvfb_lib.sh): the game brought to a frame that stands still, and the
# window's picture checked against the game's own screenshot of that frame.
# The caller sets `picture` to the x_picture helper.

# pause_game: from the main menu into a game of Multiples, then paused
# (a message box that waits for a key: the frame stands still). Enter is
# released well before the box opens, so the release does not close it.
pause_game() {
  focus_window || { echo "FAIL: the window does not take the focus"; exit 1; }
  press Return Return
  sleep 1
  xdotool keydown Return
  sleep 0.05
  xdotool keyup Return
  sleep 0.5
}

# screenshot: F12, then waits for the new gulpniks-NNNN.png; shot names it.
screenshot() {
  local before
  before=$(ls gulpniks-*.png 2>/dev/null | wc -l)
  press F12
  for _ in $(seq 50); do
    if [ "$(ls gulpniks-*.png 2>/dev/null | wc -l)" -gt "$before" ]; then
      shot=$(ls gulpniks-*.png | tail -n 1)
      return 0
    fi
    sleep 0.1
  done
  echo "FAIL: F12 saved no screenshot"
  exit 1
}

# wait_geometry WxH: until the window has that size (5 s at most).
wait_geometry() {
  local size=
  for _ in $(seq 50); do
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    [ "$size" = "$1" ] && return 0
    sleep 0.1
  done
  echo "FAIL: the window is $size, not $1"
  exit 1
}

# check_picture WHAT: the window shows the frame of a screenshot taken just
# before and one just after, both the same (so the frame did not change
# meanwhile), letterboxed at 4:3. Tries a few times while a repaint may
# still be on its way.
check_picture() {
  local first result=
  for _ in 1 2 3 4 5; do
    sleep 0.3
    screenshot
    first=$shot
    result=$("$picture" "$window" "$first")
    local ok=$?
    screenshot
    if cmp -s "$first" "$shot" && [ "$ok" -eq 0 ]; then
      echo "ok: $1: $result"
      return 0
    fi
  done
  echo "FAIL: $1: $result"
  exit 1
}
