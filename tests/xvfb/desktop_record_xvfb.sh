#!/usr/bin/env bash
# A session on the desktop under a private Xvfb, recorded with --record:
# menus, a game with steps and eats, a wrong eat that costs a life, the quit
# question and a name typed with Shift and Backspace. Replayed headless, the
# recording must give the same hiscores.dat byte for byte and, at its end,
# the frame of the desktop's last F12 screenshot; --stats's frame count must
# match the replay's; it and the screenshot's name go to standard error,
# standard output stays empty. Then --replay shows the recording in the window.
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
bin=${1:?usage: desktop_record_xvfb.sh GULPNIKS_BINARY}
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
. "$(dirname "$0")/xvfb_lib.sh"


start_xvfb
start_game --seed 3 --record rec.txt --stats
focus_window || fail "the window cannot take the focus"
sleep 0.3
press Down Down Return  # Information
sleep 0.3
press space
sleep 0.3
press Escape
sleep 0.3
press Return  # Play the game!
sleep 0.3
press Return  # Multiples
sleep 0.5
for step in Up Left Down; do  # two right entries, then a wrong one
  press "$step"
  sleep 0.3
  press space
  sleep 0.6
done
press space  # the alert of the wrong eat
sleep 0.3
press Escape  # Are you sure you want to quit?
sleep 0.3
press Left Return  # Yes
sleep 1
xdotool keydown Shift_L
press a
xdotool keyup Shift_L
press d x BackSpace a 1 Return
sleep 1
press F12
wait_until 5 test -s gulpniks-0001.png || fail "F12 saved no screenshot"
kill -TERM "$game_pid"
wait_game_exit 10
[ "${status:-}" = 0 ] || fail "the recorded session ended with status ${status:-none}"
check_scores_written
frames=$(sed -n 's/.*frames shown: *\([0-9]*\).*/\1/p' "$work/err.txt" | head -n 1)
[ -n "$frames" ] || fail "--stats said no frame count on standard error"
grep -qx 'gulpniks: screenshot gulpniks-0001.png' "$work/err.txt" ||
  fail "F12 did not name its screenshot on standard error"
[ -s "$work/out.txt" ] && fail "standard output is not empty: the window's messages go to standard error"

# The replay, headless, in a folder of its own.
mkdir "$work/replay"
cp rec.txt "$work/replay/"
cd "$work/replay" || exit 1
printf 'shot last.png\nstate\n' >>rec.txt
"$bin" --headless --script rec.txt >state.txt 2>err.txt || fail "the replay failed: $(cat err.txt)"
cmp -s "$work/run/hiscores.dat" hiscores.dat || fail "the replay's hiscores.dat differs"
cmp -s "$work/run/gulpniks-0001.png" last.png || fail "the replay's last frame differs"
grep -q '"name":"Ada1"' state.txt || fail "the name typed is not in the replay's Hall of Fame"
replay_frames=$(sed -n 's/.*"frame":\([0-9]*\).*/\1/p' state.txt)
if [ "$frames" != "$replay_frames" ]; then
  fail "the session showed $frames frames, the replay $replay_frames"
fi

# The recording shown in the window: keys are ignored, the score file stays.
cd "$work/run" || exit 1
cp hiscores.dat before.dat
start_game --replay rec.txt --stats
focus_window
press Escape Escape Escape
wait_game_exit 60
[ "${status:-}" = 0 ] || fail "--replay ended with status ${status:-none}"
cmp -s before.dat hiscores.dat || fail "--replay wrote the score file"
shown=$(sed -n 's/.*frames shown: *\([0-9]*\).*/\1/p' "$work/err.txt" | head -n 1)
[ "$shown" = "$replay_frames" ] || fail "--replay showed ${shown:-no} frames, not $replay_frames"
echo "ok: the recorded session replays to the same hiscores.dat and last frame ($replay_frames frames)"
