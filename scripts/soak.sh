#!/usr/bin/env bash
# The soak: soak.sh [BUILD] [FRAMES] plays FRAMES frames (default 100000) of
# random key storms with build/BUILD/gulp_soak (default: release), then
# checks that a soak script replays exactly: the headless game, given the
# script of a stretch of one seed, ends in the state the soak saw there.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/${1:-release}
frames=${2:-100000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$build/gulp_soak" --frames "$frames" --out "$out"

seed=7 frame=12000
"$build/gulp_soak" --seed $seed --stop-at $frame --out "$out" >/dev/null
(cd "$out" && "$OLDPWD/$build/gulpniks" --headless --seed $seed \
  --scores "$out/replay.dat" --script "soak-seed-$seed.txt" | tail -n 1 >replayed.json)
if ! cmp -s "$out/replayed.json" "$out/soak-seed-$seed.state.json"; then
  echo "soak: the script of seed $seed does not replay to the state at frame $frame" >&2
  exit 1
fi
echo "soak: the script of seed $seed replays to the state at frame $frame"
