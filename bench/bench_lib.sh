# Shared by the benchmarks (sourced, after root is set): a scratch folder
# removed at exit, a private Xvfb, the median of numbers, and the bare page.
# Sets work. A script with more to stop at exit defines bench_stop_more.

work=$(mktemp -d)
xvfb_pid=
bench_cleanup() {
  if declare -F bench_stop_more >/dev/null; then bench_stop_more; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap bench_cleanup EXIT

# start_xvfb: a server of 1280 x 1024 on a display number it picks itself,
# that does not reset when its last client leaves; DISPLAY names it.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
}

# median: the median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# build_bare_page: the bare emscripten page (bench/bare_page.cpp) in
# build/bench-web/bare, which it sets bare to, and the browser tests'
# packages that drive Chromium.
build_bare_page() {
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  bare=$root/build/bench-web/bare
  mkdir -p "$bare"
  em++ -std=c++20 -O2 -sASYNCIFY -sENVIRONMENT=web "$root/bench/bare_page.cpp" -o "$bare/bare.js"
  cp "$root/bench/bare_page.html" "$bare/index.html"
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
}
