#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Options are
# passed on to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh release -DGULP_TESTS=OFF
exec build/release/gulpniks "$@"
