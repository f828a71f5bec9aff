#!/usr/bin/env bash
# Checks the C++ sources: clang-format (the root .clang-format) on every
# source file, then clang-tidy (the root .clang-tidy) on the program's own
# code for the native build. Prints what it finds; status 1 when anything is,
# or when a tool or the build it needs is missing.
# Needs a configured build with compile_commands.json (default build/release).
# The files are git's tracked ones in a repository, otherwise (a source
# tarball, or no git installed) all outside the build folders.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
status=0

# sources GLOB...: the source files matching the globs, one a line.
sources() {
  # Git's list only where this folder is the top of a repository, not a
  # tarball unpacked inside some other one.
  local prefix
  if command -v git >/dev/null && prefix=$(git rev-parse --show-prefix 2>/dev/null) &&
      [ -z "$prefix" ]; then
    git ls-files "$@"
  else
    local names=()
    for glob in "$@"; do names+=(-o -path "./$glob"); done
    find . \( -path './build*' -o -name node_modules -o -name .git \) -prune \
      -o -type f \( "${names[@]:1}" \) -print | sed 's|^\./||' | sort
  fi
}

fail() {
  echo "lint.sh: $*" >&2
  status=1
}

if ! command -v clang-format >/dev/null; then
  fail "clang-format is not installed (scripts/deps.sh installs it): formatting not checked"
else
  mapfile -t files < <(sources '*.cpp' '*.h')
  if [ ${#files[@]} -eq 0 ]; then
    fail "found no C++ files to check"
  elif ! report=$(clang-format --dry-run --Werror --ferror-limit=1 "${files[@]}" 2>&1); then
    mapfile -t bad < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
                         <<<"$report" | sort -u)
    if [ ${#bad[@]} -eq 0 ]; then
      echo "$report" >&2
      fail "clang-format failed (above)"
    else
      printf '  %s\n' "${bad[@]}" >&2
      fail "${#bad[@]} of ${#files[@]} files are not formatted (above): run clang-format -i on them"
    fi
  fi
fi

# The browser host needs Emscripten's headers, the Windows files MinGW's:
# clang-tidy leaves them out, and their builds (web.sh, windows.sh) compile
# them with the strict warnings as errors.
if ! command -v clang-tidy >/dev/null; then
  fail "clang-tidy is not installed (scripts/deps.sh installs it): code not checked"
elif [ ! -f "$build/compile_commands.json" ]; then
  fail "no $build/compile_commands.json: configure that build with" \
    "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON (or name another: lint.sh BUILD): code not checked"
else
  mapfile -t files < <(sources 'src/*.cpp' | grep -Ev '^src/.*/(browser|windows)/')
  if [ ${#files[@]} -eq 0 ]; then
    fail "found no files under src/ for clang-tidy"
  # Each run counts the warnings it generated in the system headers too (and
  # hid): that count alone says nothing, so it is left out.
  elif ! printf '%s\n' "${files[@]}" |
      xargs -d '\n' -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>&1 |
      { grep -Ev '^[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\.$' || true; }; then
    fail "clang-tidy found problems in the files above"
  fi
fi
exit $status
