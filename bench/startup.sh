#!/usr/bin/env bash
# Start-up time as a person sees it: from starting the program to its window
# being mapped and to the window's first lit pixel, under a private Xvfb
# (no GPU), for the bare SDL program and the game, runs interleaved.
#   bench/startup.sh [RUNS] [LABEL=PROGRAM ...]
# RUNS defaults to 20; the programs default to the bare SDL program and the
# game, both built into build/bench. Prints each run, then the medians.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
shift || true

cmake -S "$root" -B "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DGULP_TESTS=OFF >/dev/null
cmake --build "$root/build/bench" -j "$(nproc)" --target gulpniks bare_sdl first_pixel >/dev/null
meter=$root/build/bench/first_pixel
programs=("bare=$root/build/bench/bare_sdl" "gulpniks=$root/build/bench/gulpniks")
[ $# -gt 0 ] && programs=("$@")

. "$root/bench/bench_lib.sh"
start_xvfb
cd "$work"

echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
for i in $(seq "$runs"); do
  for p in "${programs[@]}"; do
    label=${p%%=*}
    line=$("$meter" ${p#*=}) || echo "run $i $label: no lit pixel" >&2
    echo "run $i $label $line"
    echo "$line" >>"$work/$label.txt"
  done
done
echo "medians of $runs runs:"
for p in "${programs[@]}"; do
  label=${p%%=*}
  mapped=$(sed -n 's/.*mapped_ms=\([^ ]*\).*/\1/p' "$work/$label.txt" | median)
  lit=$(sed -n 's/.*lit_ms=\([^ ]*\).*/\1/p' "$work/$label.txt" | median)
  maps=$(sed -n 's/.*maps=\([0-9]*\).*/\1/p' "$work/$label.txt" | sort -n | uniq -c | awk '{ printf "%s%s x %s", sep, $1, $2; sep = ", " }')
  printf '%-10s window mapped %6.1f ms, first lit pixel %6.1f ms, maps per run: %s\n' \
    "$label" "$mapped" "$lit" "$maps"
done
