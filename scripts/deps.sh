#!/usr/bin/env bash
# Installs the Debian packages that are missing for what a script does:
#   deps.sh play          building and playing the game
#   deps.sh package       building and checking the Debian package
#   deps.sh web           building the web page
#   deps.sh web-test      the browser tests too (Chromium, Node.js)
#   deps.sh windows       cross-building the Windows program (MinGW-w64, Wine)
#   deps.sh windows-test  the Windows program's tests under Wine too
#   deps.sh [test]        the test suite and the benchmarks (the package's too)
#   deps.sh fresh         making fresh Debian roots (scripts/fresh.sh)
# Several may be named at once. Uses sudo when not run as root. Each list
# below names what Debian 12 and Debian 13 both call the same; clang is the
# release's own (the unversioned packages), never a pinned version.
set -euo pipefail

# --- the lists ---------------------------------------------------------------
build=(build-essential cmake libsdl2-dev libx11-dev libstb-dev nlohmann-json3-dev)
package=(dpkg-dev file desktop-file-utils man-db groff-base lintian appstream)
# Emscripten's own compiler is inside it; Python makes the single-file page.
web=(cmake make emscripten esbuild libstb-dev nlohmann-json3-dev python3 brotli)
# The browser tests run in Chromium, Firefox ESR and WebKitGTK (under Xvfb).
browser=(chromium firefox-esr webkit2gtk-driver xvfb ca-certificates)
windows=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 dpkg-dev cmake make googletest
         libstb-dev nlohmann-json3-dev)
# The Windows tests build the native program and its end-to-end tests too;
# the zip's check is a Python script.
windows_test=(libgtest-dev xvfb xdotool xauth python3)
# clang and its sanitizer runtime for the fuzz targets; openbox is the window
# manager of the window tests.
# QEMU, debootstrap and the archive's keyring build and boot the network share
# test's machine (tests/share/); XTEST presses keys for the latency benchmark.
tests=(libgtest-dev libbenchmark-dev xvfb xdotool xauth clang-format clang-tidy openbox clang
       libclang-rt-dev qemu-system-x86 debootstrap debian-archive-keyring e2fsprogs libxtst-dev)
fresh=(debootstrap util-linux)

packages=()
[ $# -gt 0 ] || set -- test
for what in "$@"; do
  case $what in
    play) packages+=("${build[@]}") ;;
    package) packages+=("${build[@]}" "${package[@]}") ;;
    web) packages+=("${web[@]}") ;;
    web-test)
      # The native game they compare with is built with its tests (GoogleTest).
      packages+=("${build[@]}" libgtest-dev "${web[@]}" "${browser[@]}")
      # Node.js 18 or later with npm, which fetches over https; Debian's only
      # where there is none, so that another one stays.
      command -v npm >/dev/null || packages+=(nodejs npm) ;;
    windows) packages+=("${windows[@]}") ;;
    windows-test) packages+=("${windows[@]}" "${build[@]}" "${windows_test[@]}") ;;
    test) packages+=("${build[@]}" "${tests[@]}" "${package[@]}") ;;
    fresh) packages+=("${fresh[@]}") ;;
    *)
      echo "deps.sh: no such list: $what (play, package, web, web-test, windows," \
        "windows-test, test, fresh)" >&2
      exit 2 ;;
  esac
done

# --- the one install ---------------------------------------------------------
missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
$sudo apt-get update -qq
# Through env: sudo drops the caller's environment, and debconf would ask.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
