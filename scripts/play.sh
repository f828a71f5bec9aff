#!/usr/bin/env bash
# Installs what playing needs, builds the game (quietly when nothing changed)
# and starts it in the current directory, where it keeps hiscores.dat and
# its screenshots. Options are passed on to the game (see README).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/deps.sh" play
build=$repo/build/play
log=$build/build.log
mkdir -p "$build"
if ! { cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGULP_TESTS=OFF &&
       cmake --build "$build" -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "play.sh: the build failed (log: $log)" >&2
  exit 1
fi
exec "$build/gulpniks" "$@"
