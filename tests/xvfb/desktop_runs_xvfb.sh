#!/usr/bin/env bash
# Recorded sessions under a private Xvfb that end badly.
# 1. The X server dies during name entry, "abc" typed: the name is saved,
#    status 1, the recording ends with its end line and replays headless to
#    the same hiscores.dat, byte for byte. Done for several moments of the
#    kill (RUNS rounds of each, default 1).
# 2. The recording goes to a FIFO whose reader leaves: the program stops at
#    the next key with status 1 and one line, and the quit saves the scores.
# 3. --replay of a script whose shots name the score file and a file outside
#    the folder writes no file and leaves a read-only score file's mode.
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
bin=${1:?usage: desktop_runs_xvfb.sh GULPNIKS_BINARY}
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
. "$(dirname "$0")/xvfb_lib.sh"


# Every table holds score 0, so that any game's end asks for a name.
head -c 1740 /dev/zero >"$work/zero.dat"

lost_during_entry() {
  local pause=$1
  rm -rf "$work/run" "$work/replay"
  mkdir -p "$work/run"
  cp "$work/zero.dat" "$work/run/hiscores.dat"
  start_xvfb
  start_game --seed 5 --record rec.txt
  focus_window || fail "the window cannot take the focus"
  sleep 0.3
  press Return  # Play the game!
  sleep 0.3
  press Return  # Multiples
  sleep 0.5
  press Escape  # Are you sure you want to quit?
  sleep 0.3
  press Left Return  # Yes: a score of 0 enters the Hall of Fame
  sleep 0.8
  press a b c
  sleep "$pause"
  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
  wait_game_exit 20
  [ "${status:-}" = 1 ] || fail "(pause $pause) status ${status:-none} after the display was lost, not 1"
  grep -q 'connection to the display was lost' "$work/err.txt" || fail "no line says the display was lost"
  check_scores_written
  head -c 3 hiscores.dat | grep -q '^abc$' || fail "(pause $pause) the name typed is not first: $(head -c 25 hiscores.dat | tr '\0' .)"
  [ "$(head -n 1 rec.txt)" = recording ] || fail "the recording does not start with recording"
  [ "$(tail -n 1 rec.txt)" = end ] || fail "the recording does not end with end: $(tail -n 3 rec.txt)"
  mkdir "$work/replay"
  cp "$work/zero.dat" "$work/replay/hiscores.dat"
  cp rec.txt "$work/replay/"
  (cd "$work/replay" && "$bin" --headless --script rec.txt >/dev/null 2>err.txt) ||
    fail "(pause $pause) the replay failed: $(cat "$work/replay/err.txt")"
  cmp -s hiscores.dat "$work/replay/hiscores.dat" || fail "(pause $pause) the replay's hiscores.dat differs"
}

for _ in $(seq "${RUNS:-1}"); do
  for pause in 0 0.05 0.3; do
    lost_during_entry "$pause"
  done
done

# 2. A FIFO whose reader leaves.
rm -rf "$work/run"
mkdir -p "$work/run"
start_xvfb
mkfifo "$work/run/rec.fifo"
cat "$work/run/rec.fifo" >"$work/copy.txt" &
reader=$!
start_game --seed 5 --record rec.fifo
focus_window || fail "the window cannot take the focus"
# A pipe is written from the recording's first line on.
wait_until 5 test -s "$work/copy.txt" || fail "the recording's reader got nothing"
kill "$reader"
wait "$reader" 2>/dev/null
press Down Down
wait_game_exit 20
[ "${status:-}" = 1 ] || fail "status ${status:-none} after the recording's reader left, not 1"
[ "$(grep -c 'cannot write the recording rec.fifo' "$work/err.txt")" = 1 ] || fail "not one line on the failed recording"
check_scores_written
grep -q '^recording$' "$work/copy.txt" || fail "the reader got no recording"

# 3. A replay writes nothing.
rm -rf "$work/run"
mkdir -p "$work/run/in"
cp "$work/zero.dat" "$work/run/in/hiscores.dat"
chmod 0444 "$work/run/in/hiscores.dat"
printf 'wait 5\nshot hiscores.dat\nshot ../x.png\nwait 5\nshot a.png\n' >"$work/run/in/s.txt"
cd "$work/run/in" || exit 1
"$bin" --replay s.txt >"$work/out.txt" 2>"$work/err.txt"
status=$?
[ "$status" = 0 ] || fail "--replay ended with status $status"
cmp -s hiscores.dat "$work/zero.dat" || fail "--replay wrote the score file"
[ "$(stat -c %a hiscores.dat)" = 444 ] || fail "--replay changed the score file's mode to $(stat -c %a hiscores.dat)"
[ ! -e ../x.png ] && [ ! -e a.png ] || fail "--replay wrote a shot"
[ "$(grep -c 'shots are not written in a replay' "$work/err.txt")" = 1 ] || fail "not one line on the shots skipped"
echo "ok: a display lost in name entry keeps the name and replays to the same file; a recording's reader leaving stops the program; a replay writes no file"
