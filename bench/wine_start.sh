#!/usr/bin/env bash
# The Windows program under Wine beside the bare SDL program built in the
# same run with the same MinGW-w64 and SDL2 (bench/bare_sdl.cpp, a frame each
# 70th of a second): the time from starting it to its window's first lit
# pixel, and its share of a core on the still main menu, alone and with the
# share of wineserver, which serves its calls. Under a private Xvfb, with a
# wineserver kept up for the whole run and Wine's desktop process started
# before the first round, as on a desktop where Wine has run a program
# already; rounds interleaved. Prints each run, then the medians side by
# side ("scored": the game with a Hall of Fame beside it). Not a test:
# scripts/bench.sh runs it when Wine is there.
#   bench/wine_start.sh [RUNS] [SETTLE_MS] [WINDOW_MS] [LABEL=EXE ...]
# RUNS defaults to 5; the CPU is taken SETTLE_MS (2000) after the first lit
# pixel, over WINDOW_MS (5000). LABEL=EXE adds another Windows program (an
# older build of the game, say) to the rounds, started as on a first start,
# or with the score file where LABEL begins with "scored".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
settle=${2:-2000}
window=${3:-5000}
shift $(($# < 3 ? $# : 3))

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
if [ ! -x "$wine" ]; then
  echo "wine_start.sh: no $wine (scripts/deps.sh windows installs it)" >&2
  exit 1
fi
"$root/scripts/windows.sh" >/dev/null
cmake --build "$root/build/windows" -j 8 --target bare_sdl >/dev/null
cmake -S "$root" -B "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DGULP_TESTS=OFF >/dev/null
cmake --build "$root/build/bench" -j 8 --target first_pixel >/dev/null
meter=$root/build/bench/first_pixel

. "$root/bench/bench_lib.sh"
export WINEPREFIX=$root/build/windows/wine
export HOME=$WINEPREFIX/home WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
  *.UTF-8 | *.utf8 | *.utf-8 | *.UTF8) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac
mkdir -p "$HOME"
server_pid=
bench_stop_more() {
  if [ -n "$server_pid" ]; then
    "$wineserver" -k 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}

# Each program in a folder of its own, so that the game keeps no file beside
# the build's copy: the game as on its first start (no Hall of Fame yet: a
# game ended by Wine on SIGTERM saves none), and as on every later one,
# with a score file beside it.
program() {  # program LABEL EXE [ARGS...]
  mkdir "$work/$1"
  cp "$2" "$work/$1/"
  programs+=("$1=$1/$(basename "$2")${3:+ $3}")
  case $1 in scored*) cp "$root/tests/data/ten_minutes/hiscores.dat" "$work/$1/" ;; esac
}
programs=()
program bare "$root/build/windows/bare_sdl.exe" --keys
program gulpniks "$root/build/windows/gulpniks.exe"
program scored "$root/build/windows/gulpniks.exe"
for p in "$@"; do
  program "${p%%=*}" "$(realpath "${p#*=}")"
done
cd "$work"

start_xvfb

# Wine's desktop keeps the X display it started with: a server of earlier
# runs (the tests) is waited out, then one of this run's is kept up.
"$wineserver" -w 2>/dev/null || true
"$wineserver" -f -p &
server_pid=$!
# Wine's desktop process starts with the first program that opens a window.
"$meter" --timeout 30000 "$wine" bare/bare_sdl.exe --keys >/dev/null || true
"$meter" --timeout 30000 "$wine" scored/gulpniks.exe >/dev/null || true


echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$("$wine" --version), MinGW-w64 $(x86_64-w64-mingw32-g++-posix -dumpversion)"
for i in $(seq "$runs"); do
  for p in "${programs[@]}"; do
    label=${p%%=*}
    # shellcheck disable=SC2086  # the program and its arguments
    line=$("$meter" --idle "$settle" "$window" --with "$server_pid" "$wine" ${p#*=}) ||
      echo "run $i $label: no lit pixel" >&2
    echo "run $i $label $line"
    echo "$line" >>"$work/$label.txt"
  done
done
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" "$work/$2.txt" | median; }
both() { awk '{ for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] } print v["cpu_pct"] + v["with_pct"] }' "$work/$1.txt" | median; }
echo "medians of $runs runs (CPU: share of a core over ${window} ms, ${settle} ms after the first lit pixel):"
printf '%-14s %9s %9s %9s %11s %9s %9s %9s\n' "" "lit" "mapped" "CPU" "wineserver" "both" "lit/bare" "CPU/bare"
bare_lit=$(field lit_ms bare)
bare_both=$(both bare)
for p in "${programs[@]}"; do
  label=${p%%=*}
  awk -v l="$label" -v lit="$(field lit_ms "$label")" -v mapped="$(field mapped_ms "$label")" \
    -v own="$(field cpu_pct "$label")" -v srv="$(field with_pct "$label")" -v all="$(both "$label")" \
    -v bl="$bare_lit" -v bb="$bare_both" 'BEGIN {
      printf "%-14s %6.1f ms %6.1f ms %7.2f %% %9.2f %% %7.2f %% %8.2f x %8.2f x\n",
        l, lit, mapped, own, srv, all, (bl > 0 ? lit / bl : 0), (bb > 0 ? all / bb : 0) }'
done
