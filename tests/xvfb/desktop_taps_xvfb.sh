#!/usr/bin/env bash
# Quick taps on the desktop under a private Xvfb: each key pressed and
# released with no pause between, as on-screen keyboards and remote
# desktops send them, so that both often reach the program within one
# frame. Ten taps of Down on the main menu must move the highlight ten
# times and a tap of Return must then choose the item reached; on the
# information pages, which pause before they wait for the key that turns
# them, each tap of Space must turn one page. The session
# is recorded; its replay, headless, must end on the desktop's last F12
# screenshot, and the menu as the replay shows it after each tap's release
# says which taps the game acted on.
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
bin=${1:?usage: desktop_taps_xvfb.sh GULPNIKS_BINARY}
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
. "$(dirname "$0")/xvfb_lib.sh"


# tap KEY: press and release in one go.
tap() { xdotool key --delay 0 "$1"; }

start_xvfb
start_game --seed 5 --record rec.txt
focus_window || fail "the window cannot take the focus"
sleep 0.3
for _ in $(seq 10); do
  tap Down
  sleep 0.1
done
tap Return  # the item reached: Play the game!, then Choose Your Game
sleep 0.3
tap Escape
sleep 0.3
for k in Down Down Return space space; do  # Information, two pages on
  tap "$k"
  sleep 0.3
done
press F12
wait_until 5 test -s gulpniks-0001.png || fail "F12 saved no screenshot"
kill -TERM "$game_pid"
wait_game_exit 10
[ "${status:-}" = 0 ] || fail "the session ended with status ${status:-none}"

# The replay, with the game's state after each release of Down or Enter.
mkdir "$work/replay"
cd "$work/replay" || exit 1
sed -e '/^up \(Down\|Enter\)$/a state' "$work/run/rec.txt" >rec.txt
printf 'state\nshot last.png\n' >>rec.txt
"$bin" --headless --script rec.txt >state.txt 2>"$work/err.txt" || fail "the replay failed"
cmp -s "$work/run/gulpniks-0001.png" last.png || fail "the replay's last frame differs"
seen=
while read -r line; do
  cursor=$(grep -o '"menu_cursor":[0-9]*' <<<"$line")
  screen=$(grep -o '"screen":[0-9]*' <<<"$line")
  seen+="${screen#*:}:${cursor#*:} "
done < <(head -n -1 state.txt)
# The main menu (screen 0) has five items; Play the game! leads to screen 1,
# Information to screen 3.
want="0:1 0:2 0:3 0:4 0:0 0:1 0:2 0:3 0:4 0:0 1:0 0:1 0:2 3:0 "
[ "$seen" = "$want" ] || fail "screen:highlight after each tap were $seen, not $want"
page=$(tail -n 1 state.txt | grep -o '"info_page":[0-9]*')
[ "$page" = '"info_page":2' ] || fail "two taps of Space turned to ${page:-no page}, not page 2"
echo "ok: ten quick taps of Down moved the highlight ten times, one of Return chose, two of Space turned two pages"
