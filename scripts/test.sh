#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite twice: as
# released, and with AddressSanitizer and UndefinedBehaviorSanitizer; then a
# short soak of the sanitized game, a fixed number of inputs for each fuzz
# target, the network share test in a VM (tests/share/),
# the Debian package's checks, the browser tests of the web page and
# the Windows program's tests under Wine (scripts/windows.sh test).
# The program's own code must build without a warning and pass
# scripts/lint.sh (format and clang-tidy). The release build compiles the
# benchmarks too (scripts/bench.sh runs them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

scripts/build.sh release -DGULP_TESTS=ON -DGULP_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DGULP_BENCH=ON
scripts/lint.sh build/release
ctest --test-dir build/release --output-on-failure --no-tests=error -j "$(nproc)"

scripts/build.sh sanitize -DGULP_SANITIZE=ON -DGULP_TESTS=ON -DGULP_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/sanitize --output-on-failure --no-tests=error -j "$(nproc)"

scripts/soak.sh sanitize 100000
scripts/fuzz.sh
# 30 games at once on NFSv3, NFSv4.2, SMB and SMB mounted nobrl in a Debian
# VM (root: debootstrap), 30 % of them killed.
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo tests/share/share_test.sh --only smb,smb-nobrl,nfs3,nfs4 build/release/gulpniks

tests/package_test.sh
scripts/web-test.sh
scripts/windows.sh test
