#!/usr/bin/env bash
# The grade a player chooses in Options on the desktop is kept beside the
# score file (gulpniks-settings.txt), never in it, and the next start plays
# at it; --grade wins over it for one start and a recording names it, so
# that the session replays at its grade.
# Exit 77 (skipped) when Xvfb or xdotool is missing or cannot start.
set -u
bin=${1:?usage: desktop_grade_xvfb.sh GULPNIKS_BINARY}
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
. "$(dirname "$0")/xvfb_lib.sh"


# quit: Esc on the main menu, and the status 0 that follows.
quit() {
  press Escape
  wait_game_exit 10
  [ "${status:-}" = 0 ] || fail "the game ended with status ${status:-none}"
}

start_xvfb
start_game --seed 3
focus_window || fail "the window cannot take the focus"
sleep 0.3
press Down Down Down Return  # Options
sleep 0.3
press Return  # Grade Level
sleep 0.3
press Down Down Down Return  # Grade 6
sleep 0.3
press Escape  # back to the main menu
sleep 0.3
quit
grep -qx 'grade 6' gulpniks-settings.txt || fail "the grade was not kept: $(cat gulpniks-settings.txt 2>&1)"
[ ! -e hiscores.dat ] || [ "$(stat -c %s hiscores.dat)" = 1740 ] || fail "hiscores.dat changed size"

# The next start is at grade 6, as its recording says; --grade 4 wins once.
for want in 6 4; do
  args=(--seed 3 --record "rec$want.txt")
  [ "$want" = 4 ] && args+=(--grade 4)
  start_game "${args[@]}"
  focus_window || fail "the window cannot take the focus"
  sleep 0.3
  quit
  # The recording's settings, then a game started.
  { grep -E '^(seed|grade) ' "rec$want.txt"
    printf 'wait 3\ntap Enter\nwait 5\ntap Enter\nwait 5\nstate\n'; } >"play$want.txt"
  got=$("$bin" --headless --script "play$want.txt" | sed -n 's/.*"grade":\([0-9]*\).*/\1/p')
  [ "$got" = "$want" ] || fail "the replayed recording plays at grade '$got', not $want: $(cat "rec$want.txt")"
done
grep -qx 'grade 6' gulpniks-settings.txt || fail "--grade changed the kept grade"
echo "ok: the chosen grade is kept and replayed"
