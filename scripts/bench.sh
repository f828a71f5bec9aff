#!/usr/bin/env bash
# Installs what is missing, builds the release with the benchmarks and runs
# them all: bench.sh [Google Benchmark options...], for example
# --benchmark_filter=Headless or --benchmark_repetitions=5; then the
# key-to-screen latency beside the bare programs (bench/latency.sh) and,
# where Wine is installed, the Windows program's start and idle beside a
# bare SDL program (bench/wine_start.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh release -DGULP_BENCH=ON >/dev/null
echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores"
for b in build/release/*_bench; do
  "$b" "$@"
done
bench/latency.sh
if [ -x /usr/lib/wine/wine64 ]; then bench/wine_start.sh; fi
