#!/usr/bin/env bash
# The web page's size, start and main-thread cost beside a bare emscripten
# page that paints a 320 x 200 canvas at 70 Hz (bench/bare_page.cpp), both
# loaded cold in Chromium from 127.0.0.1 (bench/web_page.mjs):
#   bench/web_page.sh [RUNS] [LABEL=DIR ...]
# Builds the page (scripts/web.sh) and the bare page into build/bench-web;
# LABEL=DIR arguments measure other builds of the page beside them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
shift || true
"$root/scripts/deps.sh" web-test
"$root/scripts/web.sh"
. "$root/bench/bench_lib.sh"
build_bare_page
echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), load $(cut -d' ' -f1-3 /proc/loadavg)"
node "$root/bench/web_page.mjs" --runs "$runs" "bare=$bare" "gulpniks=$root/build/web" "$@"
