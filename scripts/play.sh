#!/usr/bin/env bash
# Installs what playing needs, builds the game (quietly when nothing changed)
# and starts it in the current directory, where it keeps hiscores.dat and
# its screenshots. Options are passed on to the game (see README).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/deps.sh" play
. "$repo/scripts/quietly.sh"
build=$repo/build/play
build_game() {
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGULP_TESTS=OFF &&
    cmake --build "$build" -j "$(nproc)"
}
quietly "$build/build.log" build_game
exec "$build/gulpniks" "$@"
