#!/usr/bin/env bash
# Runs a Windows program of the build under Debian's wine64: wine.sh EXE
# [ARGS...]. The Wine prefix and HOME are kept beside the program (its
# folder's wine/), quiet, without Mono or Gecko. Nothing tells SDL which
# driver to take: the program finds the Windows desktop by itself, as it
# must on a PC.
set -euo pipefail
exe=${1:?usage: wine.sh EXE [ARGS...]}
shift
here=$(cd "$(dirname "$exe")" && pwd)
export WINEPREFIX=${GULP_WINEPREFIX:-$here/wine}
export HOME=$WINEPREFIX/home
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine names files in the locale's character set: without a UTF-8 locale (a
# fresh machine has no LANG) it cannot make a folder named in other scripts.
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
  *.UTF-8 | *.utf8 | *.utf-8 | *.UTF8) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac
mkdir -p "$HOME"
exec /usr/lib/wine/wine64 "$exe" "$@"
