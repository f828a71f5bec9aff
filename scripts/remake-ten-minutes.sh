#!/usr/bin/env bash
# Makes the ten-minute game's reference data again: remake-ten-minutes.sh
# [BUILD] plays tests/data/ten_minutes/ten_minutes.txt with seed 3 on the
# headless program of build/BUILD (default: release) as the test LongGame
# plays it, a state line and a shot after every so many script lines, and
# writes what the run gave over states.jsonl, checkpoint-N.png and
# hiscores.dat in that folder. Where the game is unchanged, `git status`
# shows no change afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$PWD/build/${1:-release}/gulpniks
data=$PWD/tests/data/ten_minutes
test_source=tests/e2e/e2e_long_game_test.cpp

if [ ! -x "$program" ]; then
  echo "remake-ten-minutes: no $program (scripts/build.sh ${1:-release} builds it)" >&2
  exit 1
fi
# The checkpoints come where the test expects them: its own count of lines.
every=$(sed -n 's/^constexpr int checkpoint_every = \([0-9][0-9]*\);.*/\1/p' "$test_source")
if [ -z "$every" ]; then
  echo "remake-ten-minutes: no checkpoint_every in $test_source" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v every="$every" \
  '{ print } NR % every == 0 { printf "state\nshot checkpoint-%d.png\n", NR / every }' \
  "$data/ten_minutes.txt" >"$work/script.txt"
(cd "$work" && "$program" --headless --seed 3 --script script.txt >states.jsonl)

rm -f "$data"/checkpoint-*.png
shots=("$work"/checkpoint-*.png)
cp "$work"/states.jsonl "$work"/hiscores.dat "${shots[@]}" "$data/"
echo "remake-ten-minutes: wrote ${#shots[@]} checkpoints, states.jsonl and hiscores.dat" \
  "in tests/data/ten_minutes/"
