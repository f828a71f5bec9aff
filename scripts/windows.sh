#!/usr/bin/env bash
# The game for 64-bit Windows, cross-built here: installs what is missing
# (MinGW-w64, Wine, the SDL2 sources), builds SDL2 once (kept in
# build/windows-sdl2), builds the game into build/windows and packs
# build/windows/gulpniks-<version>-windows-x64.zip.
#   windows.sh          the build and the zip
#   windows.sh test     the same, then the Windows tests under Wine
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=${1:-build}

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# --- what the build needs --------------------------------------------------
if [ "$mode" = test ]; then
  scripts/deps.sh windows-test
else
  scripts/deps.sh windows
fi

# The sources of Debian's SDL2, which keep its Windows backends: a deb-src
# line is added for the mirror this machine already uses.
src_list=/etc/apt/sources.list.d/gulpniks-deb-src.sources
add_deb_src() {
  local from="" uris="" suites="" comps="" key=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    from=/etc/apt/sources.list.d/debian.sources
    # The first stanza of binary packages that is not the security archive.
    read -r uris suites comps key < <(awk '
      /^$/ { if (deb && uris !~ /security/) { print uris, suites, comps, key; exit }
             deb = 0; uris = suites = comps = key = "" }
      /^Types:/ && /deb( |$)/ { deb = 1 }
      /^URIs:/ { uris = $2 } /^Suites:/ { suites = $2 }
      /^Components:/ { comps = $2 } /^Signed-By:/ { key = $2 }
      END { if (deb && uris !~ /security/) print uris, suites, comps, key }' "$from")
  elif [ -f /etc/apt/sources.list ]; then
    read -r uris suites comps < <(awk '$1 == "deb" && $0 !~ /security/ {
      i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
      print $i, $(i + 1), $(i + 2); exit }' /etc/apt/sources.list)
  fi
  [ -n "$uris" ] || { echo "windows.sh: no Debian mirror found in the apt sources" >&2; exit 1; }
  echo "Adding the source packages of $uris $suites to $src_list"
  {
    echo "Types: deb-src"
    echo "URIs: $uris"
    echo "Suites: $suites"
    echo "Components: ${comps:-main}"
    if [ -n "$key" ]; then echo "Signed-By: $key"; fi
  } | $sudo tee "$src_list" >/dev/null
  $sudo apt-get update -qq
}

sdl_dir=$root/build/windows-sdl2
toolchain=$root/cmake/mingw-w64.cmake
if [ ! -f "$sdl_dir/prefix/lib/libSDL2.a" ]; then
  mkdir -p "$sdl_dir"
  if ! ls -d "$sdl_dir"/libsdl2-*/ >/dev/null 2>&1; then
    (cd "$sdl_dir" && apt-get source -qq libsdl2 2>/dev/null) || {
      add_deb_src
      (cd "$sdl_dir" && apt-get source -qq libsdl2)
    }
  fi
  sdl_src=$(ls -d "$sdl_dir"/libsdl2-*/ | head -n 1)
  echo "Building SDL2 for Windows from $sdl_src"
  start=$(date +%s)
  cmake -S "$sdl_src" -B "$sdl_dir/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdl_dir/prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
  cmake --build "$sdl_dir/build" -j "${GULP_JOBS:-$(nproc)}" >/dev/null
  cmake --install "$sdl_dir/build" >/dev/null
  echo "SDL2 built in $(($(date +%s) - start)) s"
fi

# --- the game ----------------------------------------------------------------
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DSDL2_DIR="$sdl_dir/prefix/lib/cmake/SDL2" -DGULP_WERROR=ON -DGULP_TESTS="$([ "$mode" = test ] && echo ON || echo OFF)" \
  >/dev/null
cmake --build build/windows -j "${GULP_JOBS:-$(nproc)}"
echo "Made build/windows/$(cd build/windows && ls gulpniks-*-windows-x64.zip)"

[ "$mode" = test ] || exit 0
exec tests/windows/run.sh
