#!/usr/bin/env bash
# Key press to screen, beside bare programs built in the same run:
#   bench/latency.sh [RUNS] [PRESSES]
# The desktop under a private Xvfb (bench/key_latency.cpp: an XTEST press,
# then the window's changed pixels) for the bare SDL program (bare_sdl
# --keys), the game's main menu (Down) and a game of Multiples (an arrow that
# starts a step); then the page in Chromium (bench/page_latency.mjs) beside
# the bare page. RUNS (default 3) rounds, interleaved, of PRESSES (default
# 100) presses each; prints each run, then the medians side by side.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
presses=${2:-100}

"$root/scripts/deps.sh" web-test
cmake -S "$root" -B "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DGULP_TESTS=OFF >/dev/null
cmake --build "$root/build/bench" -j 8 --target gulpniks bare_sdl key_latency >/dev/null
bin=$root/build/bench

. "$root/bench/bench_lib.sh"
start_xvfb
cd "$work"

# The watched part of the window: the menu's entries (not the creature's
# mouth beside them), and the creature's row of the board.
cases=(
  "bare|--keys Down|$bin/bare_sdl --keys"
  "menu|--keys Down --region 0.2,0.15,1,1|$bin/gulpniks --seed 3"
  "game|--setup Return,Return --keys Right,Left --region 0,0.22,1,0.43 --gap 400,480|$bin/gulpniks --seed 7"
)
echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), load $(cut -d' ' -f1-3 /proc/loadavg)"
for i in $(seq "$runs"); do
  for c in "${cases[@]}"; do
    IFS='|' read -r label options program <<<"$c"
    # shellcheck disable=SC2086  # the options and the program's words
    line=$("$bin/key_latency" --rounds "$presses" $options $program | tail -n 1)
    echo "desktop run $i $label: $line"
    echo "$line" >>"$work/$label.txt"
  done
done
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" "$work/$2.txt" | median; }
b50=$(field p50_ms bare)
b95=$(field p95_ms bare)
echo
echo "desktop: key press to changed pixels, medians of $runs runs of $presses presses"
echo "| case | p50 | p95 | bare program p50 / p95 | ratio p50 / p95 |"
echo "|---|---|---|---|---|"
for label in menu game; do
  g50=$(field p50_ms "$label")
  g95=$(field p95_ms "$label")
  name=$([ "$label" = menu ] && echo "main menu, Down" || echo "game, an arrow starts a step")
  awk -v n="$name" -v g50="$g50" -v g95="$g95" -v b50="$b50" -v b95="$b95" 'BEGIN {
    printf "| %s | %.1f ms | %.1f ms | %.1f / %.1f ms | %.2f x / %.2f x |\n", n, g50, g95, b50, b95, g50 / b50, g95 / b95 }'
done
echo

# The page beside the bare page (bench/bare_page.cpp with ?keys).
"$root/scripts/web.sh"
build_bare_page
node "$root/bench/page_latency.mjs" --runs "$runs" --rounds "$presses" "bare=$bare" \
  "gulpniks=$root/build/web"
