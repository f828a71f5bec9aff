#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite twice: as
# released, and with AddressSanitizer and UndefinedBehaviorSanitizer; then
# the browser tests of the web page. The release build compiles the
# benchmarks too (scripts/bench.sh runs them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

scripts/build.sh release -DGULP_TESTS=ON -DGULP_BENCH=ON
ctest --test-dir build/release --output-on-failure --no-tests=error -j "$(nproc)"

scripts/build.sh sanitize -DGULP_SANITIZE=ON -DGULP_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/sanitize --output-on-failure --no-tests=error -j "$(nproc)"

scripts/web-test.sh
