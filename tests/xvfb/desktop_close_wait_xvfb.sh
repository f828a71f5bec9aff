#!/usr/bin/env bash
# A save that waits for another game's lock (a class on a busy share): the
# window's title shows the wait, and closing the window ends it at once
# rather than when it runs out; the game says that the names were not
# saved, the file keeps what it had, and the status is 1.
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
bin=${1:?usage: desktop_close_wait_xvfb.sh GULPNIKS_BINARY}
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"

start_xvfb
mkdir -p "$work/run"
head -c 1740 /dev/zero >"$work/run/hiscores.dat"
before=$(md5sum <"$work/run/hiscores.dat")
start_game --seed 3 --scores hiscores.dat
focus_window || fail "the window cannot take the focus"
# Another game saving: the lock every game takes, held until this test ends.
python3 -c '
import fcntl, os, sys, time
fd = os.open("hiscores.dat", os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 1 << 62)
print("held", flush=True)
time.sleep(120)
' >"$work/locker.txt" 2>&1 &
locker=$!
trap 'kill $locker 2>/dev/null; cleanup' EXIT
wait_until 5 grep -q held "$work/locker.txt" || fail "the lock could not be taken: $(cat "$work/locker.txt")"

# A game to its name entry (as in desktop_record_xvfb.sh), a name, Return.
sleep 0.3
press Return  # Play the game!
sleep 0.3
press Return  # Multiples
sleep 0.5
for step in Up Left Down; do
  press "$step"
  sleep 0.3
  press space
  sleep 0.6
done
press space
sleep 0.3
press Escape
sleep 0.3
press Left Return  # Yes, quit
sleep 1
press A d a Return
wait_until 10 grep -q "waiting for" "$work/err.txt" || fail "the save did not wait for the lock"
waiting_title() { [ "$(xdotool getwindowname "$window")" = "Gulpniks Tribute (saving: waiting for other games)" ]; }
wait_until 3 waiting_title ||
  fail "the window's title does not show the wait: \"$(xdotool getwindowname "$window")\""

python3 "$here/close_window.py" "$window" || fail "the close request could not be sent"
closed=$(date +%s)
wait_game_exit 10
[ -z "$game_pid" ] || fail "the game went on waiting after its window was closed"
[ $(($(date +%s) - closed)) -le 5 ] || fail "the wait ended only after $(($(date +%s) - closed)) s"
[ "${status:-}" = 1 ] || fail "the game ended with status ${status:-none}, not 1"
grep -q "not saved" "$work/err.txt" || fail "the game did not say the names were not saved"
[ "$(md5sum <hiscores.dat)" = "$before" ] || fail "hiscores.dat changed under another game's lock"
echo "ok: the close ended the wait, the names were said unsaved"
