#!/usr/bin/env bash
# Builds the web page, after installing what is missing: build/web/ for a web
# server (index.html and all it loads, the program's wasm apart, each text
# file also gzip- and brotli-compressed beside it for servers that send
# those), and build/web-single/gulpniks.html, the whole page in one file that
# plays opened from a disk or memory stick. `web.sh serve [PORT]` then
# serves build/web on http://127.0.0.1:8000/ (or PORT). Quiet when the build
# works, the whole log when it fails.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/deps.sh" web
# Emscripten's tools find the JavaScript modules installed with them here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

obj=$repo/build/web-obj
out=$repo/build/web
single=$repo/build/web-single
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
. "$repo/scripts/quietly.sh"
build_page() {
  emcmake cmake -S "$repo" -B "$obj" -DCMAKE_BUILD_TYPE=Release -DGULP_WERROR=ON &&
    cmake --build "$obj" -j "$jobs"
}
quietly "$obj/build.log" build_page

rm -rf "$out.new"
mkdir -p "$out.new"
for f in "$repo"/web/*; do
  [ -f "$f" ] && cp "$f" "$out.new/"
done
# The page's modules (web/js) in one classic script, page.js, which runs
# before the program and plays from file:// too.
esbuild "$repo/web/js/main.js" --bundle --format=iife --target=es2017 --log-level=warning \
  --outfile="$out.new/page.js"
cp "$obj/gulpniks.js" "$obj/gulpniks.wasm" "$out.new/"
rm -rf "$single.new"
mkdir -p "$single.new"
python3 "$repo/scripts/web_single.py" "$out.new" "$obj/gulpniks-single.js" "$single.new/gulpniks.html"
# The service worker keeps every file of the page; its version is their
# hash, so that each new build replaces the old copy.
cd "$out.new"
names=$(ls | grep -v '^sw\.js$' | sort)
version=$(cat $names | sha256sum | cut -c1-16)
list=$(printf '"./", ' ; for n in $names; do printf '"%s", ' "$n"; done)
sed -i "s|@VERSION@|$version|; s|\[@FILES@\]|[${list%, }]|" sw.js
for f in *.html *.js *.css *.webmanifest *.wasm; do
  gzip -9 -n -k "$f"
  brotli -q 11 -k "$f"
done
cd "$repo"
rm -rf "$out" "$single"
mv "$out.new" "$out"
mv "$single.new" "$single"

if [ "${1:-}" = serve ]; then
  port=${2:-8000}
  echo "Serving $out on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
