#!/usr/bin/env bash
# The browser tests: builds the page (scripts/web.sh) and the native game,
# installs Chromium and the tests' npm packages when missing, then runs
# tests/web with node's test runner in Chromium: all of them, or the files
# named (web-test.sh parity.test.js). The tests serve build/web themselves
# on a free port of 127.0.0.1 and stop it when they end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web-test
scripts/web.sh
scripts/build.sh release
cd tests/web
npm ci --engine-strict --no-audit --no-fund --loglevel=error
exec node --test "$@"
