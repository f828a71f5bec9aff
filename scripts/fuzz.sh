#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs each one
# from its seed corpus in fuzz/corpus/. Arguments go to libFuzzer (default
# -runs=5000: that many inputs per target); e.g. fuzz.sh -max_total_time=600.
# New inputs go to a temporary folder, never into the repository; an input
# that fails is kept as build/fuzz/artifacts/<target>-crash-... and fails
# the run.
set -euo pipefail
cd "$(dirname "$0")/.."
# The release's own clang (Debian's clang package), else the newest
# versioned one there is.
cxx=$(command -v clang++ || ls /usr/bin/clang++-[0-9]* 2>/dev/null | sort -V | tail -n 1 || true)
[ -n "$cxx" ] || { echo "fuzz: no clang++ (scripts/deps.sh installs clang)" >&2; exit 1; }
# A build folder made with another compiler cannot change to this one.
if [ -f build/fuzz/CMakeCache.txt ] &&
    ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$cxx" build/fuzz/CMakeCache.txt; then
  rm -rf build/fuzz
fi
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER="$cxx" -DGULP_FUZZ=ON -DGULP_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target score_file_fuzz script_fuzz >/dev/null
[ $# -gt 0 ] || set -- -runs=5000
mkdir -p build/fuzz/artifacts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in score_file script; do
  mkdir -p "$work/$t"
  if ! build/fuzz/${t}_fuzz "$@" -artifact_prefix="build/fuzz/artifacts/$t-" \
    "$work/$t" "fuzz/corpus/$t" >"$work/$t.log" 2>&1; then
    tail -n 40 "$work/$t.log" >&2
    echo "fuzz: $t failed; the input is in build/fuzz/artifacts/" >&2
    exit 1
  fi
  done_line=$(grep -E '^#[0-9]+ +DONE' "$work/$t.log" | tail -n 1 || true)
  echo "fuzz: $t: ${done_line:-$(tail -n 1 "$work/$t.log")}"
done
