#!/usr/bin/env bash
# Builds the Debian package build/package/gulpniks_<version>_<arch>.deb (a
# release build installed under /usr) after installing what is missing, and
# prints its path; the build's log is shown only when it fails. Install the
# package with: sudo apt-get install ./build/package/gulpniks_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
. scripts/quietly.sh
build=build/package
mkdir -p "$build"
rm -f "$build"/gulpniks_*.deb
# Debian's build flags with all its hardening: _FORTIFY_SOURCE's checks, the
# stack protector, relocations read-only and bound at start.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
build_package() {
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DGULP_TESTS=OFF -DGULP_SANITIZE=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" &&
    cmake --build "$build" -j "$(nproc)" &&
    (cd "$build" && cpack -G DEB)
}
quietly "$build/build.log" build_package
ls "$PWD/$build"/gulpniks_*.deb
