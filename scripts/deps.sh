#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that are missing: `deps.sh play` those
# that building and playing need, `deps.sh web` those that building the web
# page needs, `deps.sh web-test` those the browser tests need too, `deps.sh
# package` those that building and checking the Debian package need, `deps.sh`
# those the test suite and the benchmarks need too (the package's among
# them). Uses sudo when not run as root.
set -euo pipefail

case "${1:-test}" in
  play) packages=(build-essential cmake libsdl2-dev libx11-dev libstb-dev nlohmann-json3-dev) ;;
  package)
    packages=(build-essential cmake libsdl2-dev libx11-dev libstb-dev nlohmann-json3-dev
              dpkg-dev file desktop-file-utils man-db groff-base lintian appstream) ;;
  web) packages=(cmake make emscripten esbuild libstb-dev nlohmann-json3-dev python3 brotli) ;;
  web-test)
    packages=(build-essential cmake libsdl2-dev libx11-dev libstb-dev nlohmann-json3-dev emscripten
              esbuild python3 brotli chromium ca-certificates)
    # Node.js 18 or later with npm (Debian 12's is 18), which fetches over
    # https; Debian's only where there is none, so that another one stays.
    command -v npm >/dev/null || packages+=(nodejs npm) ;;
  *) packages=(build-essential cmake libsdl2-dev libx11-dev libstb-dev nlohmann-json3-dev
               libgtest-dev libbenchmark-dev libxtst-dev xvfb xdotool xauth clang-format clang-tidy
               dpkg-dev file desktop-file-utils man-db groff-base lintian appstream openbox clang-14
               libclang-rt-14-dev) ;;
esac

missing=()
for p in "${packages[@]}"; do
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
