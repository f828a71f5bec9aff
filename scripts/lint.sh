#!/usr/bin/env bash
# Checks the C++ sources: clang-format (the root .clang-format) on every
# tracked file, then clang-tidy (the root .clang-tidy) on the program's own
# code for the native build. Prints what it finds; status 1 when anything is.
# Needs a configured build with compile_commands.json (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
status=0

if ! git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror; then
  echo "lint.sh: files above are not formatted: run clang-format -i on them" >&2
  status=1
fi

# The browser host needs Emscripten's headers: the web build checks it.
if ! git ls-files 'src/*.cpp' | grep -v '^src/platform/browser/' |
    xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null; then
  echo "lint.sh: clang-tidy found the problems above" >&2
  status=1
fi
exit $status
