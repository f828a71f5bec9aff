#!/usr/bin/env bash
# Builds the web page into build/web/ (index.html and all it loads), after
# installing what is missing; `web.sh serve [PORT]` then serves that folder
# on http://127.0.0.1:8000/ (or PORT). Quiet when the build works, the whole
# log when it fails.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/deps.sh" web
# Emscripten's tools find the JavaScript modules installed with them here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

obj=$repo/build/web-obj
out=$repo/build/web
log=$obj/build.log
mkdir -p "$obj"
if ! { emcmake cmake -S "$repo" -B "$obj" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$obj" -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "web.sh: the build failed (log: $log)" >&2
  exit 1
fi

rm -rf "$out.new"
mkdir -p "$out.new"
cp "$repo"/web/* "$out.new/"
cp "$obj/gulpniks.js" "$out.new/"  # the wasm is inside it
# The service worker keeps every file of the page; its version is their
# hash, so that each new build replaces the old copy.
cd "$out.new"
names=$(ls | grep -v '^sw\.js$' | sort)
version=$(cat $names | sha256sum | cut -c1-16)
list=$(printf '"./", ' ; for n in $names; do printf '"%s", ' "$n"; done)
sed -i "s|@VERSION@|$version|; s|\[@FILES@\]|[${list%, }]|" sw.js
cd "$repo"
rm -rf "$out"
mv "$out.new" "$out"

if [ "${1:-}" = serve ]; then
  port=${2:-8000}
  echo "Serving $out on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
