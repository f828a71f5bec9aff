#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite twice: as
# released, and with AddressSanitizer and UndefinedBehaviorSanitizer; then a
# short soak of the sanitized game, a fixed number of inputs for each fuzz
# target and the browser tests of the web page.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

scripts/build.sh release -DGULP_TESTS=ON
ctest --test-dir build/release --output-on-failure --no-tests=error -j "$(nproc)"

scripts/build.sh sanitize -DGULP_SANITIZE=ON -DGULP_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/sanitize --output-on-failure --no-tests=error -j "$(nproc)"

scripts/soak.sh sanitize 100000
scripts/fuzz.sh

scripts/web-test.sh
