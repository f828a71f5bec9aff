#!/usr/bin/env bash
# The Windows tests, after scripts/windows.sh has built build/windows with
# its tests: the unit tests under Wine, the end-to-end tests of the native
# build run against the Windows program, the parity of the ten-minute and
# the parity scripts with the native program, and the window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${GULP_JOBS:-$(nproc)}
win=build/windows
section() { echo "== $* ($(date +%T))"; }

# A new prefix says what it made on standard error: made once, beforehand.
section "Wine prefix"
tests/windows/wine.sh "$win/gulpniks.exe" --version >/dev/null 2>&1

section "the zip"
# The program, the teachers' README, the licence and those of what it has
# compiled in, the texts with CR LF.
python3 - "$win"/gulpniks-*-windows-x64.zip <<'PY'
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
names = sorted(n.split("/", 1)[1] for n in z.namelist() if not n.endswith("/"))
assert names == ["LICENSE.txt", "README.txt", "THIRD-PARTY.txt", "gulpniks.exe"], names
for n in z.namelist():
    if n.endswith(".txt"):
        text = z.read(n)
        assert text.count(b"\n") == text.count(b"\r\n") > 0, n + ": not CR LF"
    if n.endswith("LICENSE.txt"):
        assert z.read(n).startswith(b"MIT License"), n
    if n.endswith("THIRD-PARTY.txt"):
        text = z.read(n)
        assert b"Simple DirectMedia Layer" in text and b"nlohmann" in text, n
print("zip: " + ", ".join(names))
# The program is a Windows GUI program (no console of its own), aware of
# each monitor's display scale.
exe = z.read([n for n in z.namelist() if n.endswith("gulpniks.exe")][0])
pe = int.from_bytes(exe[0x3C:0x40], "little")
assert exe[pe:pe + 4] == b"PE\0\0", "no PE header"
subsystem = int.from_bytes(exe[pe + 24 + 68:pe + 24 + 70], "little")
assert subsystem == 2, "PE subsystem %d, not 2 (Windows GUI)" % subsystem
assert b"<dpiAwareness" in exe and b">PerMonitorV2" in exe, "no per-monitor v2 DPI awareness"
print("gulpniks.exe: subsystem Windows GUI, DPI awareness per monitor (v2)")
PY

section "a GUI program's output from a command prompt"
# Redirected by cmd into a file, and through a pipe: --version, and a
# script's state lines (compared with the native program's below).
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export GULP_WINEPREFIX=$PWD/$win/wine  # wine.sh cmd: the build's prefix
exe_w=$(printf 'Z:%s' "$PWD/$win/gulpniks.exe" | tr / '\\')
out_w=$(printf 'Z:%s' "$out" | tr / '\\')
tests/windows/wine.sh cmd /c "$exe_w --version > $out_w\\version.txt"
[ "$(cat "$out/version.txt")" = "gulpniks $(sed -n 's/^project(gulpniks VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" ] ||
  { echo "FAIL: --version into a file from cmd gave: $(cat "$out/version.txt")"; exit 1; }
printf 'wait 5\nstate\ntap Enter\nwait 5\nstate\n' >"$out/script.txt"
mkdir "$out/windows" "$out/native"
(cd "$out/windows" && "$OLDPWD/tests/windows/wine.sh" cmd /c "$exe_w --headless --seed 4 --script $out_w\\script.txt" | cat >../piped.jsonl)
# Started by `start` from a command prompt in a terminal (script(1) makes
# one), it is given no standard files: it prints into the prompt's console,
# which Wine draws on the terminal (a space as a cursor step).
wine_sh=$PWD/tests/windows/wine.sh
shown=$(cd "$win" && script -qc "'$wine_sh' cmd /c 'start /wait gulpniks.exe --version'" /dev/null |
  sed -e 's/\x1b\[1C/ /g' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r')
[ "$shown" = "$(cat "$out/version.txt")" ] ||
  { echo "FAIL: --version from a console gave: $shown"; exit 1; }
# SDL_VIDEODRIVER, where a user sets one, is honoured: one that does not
# exist stops the program, which says so on the standard error it was given.
status=0
tests/windows/wine.sh cmd /c "set SDL_VIDEODRIVER=nowhere&& $exe_w 2> $out_w\\error.txt" || status=$?
grep -q '^gulpniks: cannot open the display (SDL_VIDEODRIVER=nowhere): ' "$out/error.txt" && [ $status -eq 1 ] ||
  { echo "FAIL: SDL_VIDEODRIVER=nowhere gave status $status and: $(cat "$out/error.txt")"; exit 1; }
echo "ok: --version into a file and the console from cmd; SDL_VIDEODRIVER honoured, its error in a file"

section "unit tests under Wine"
ctest --test-dir "$win" --output-on-failure --no-tests=error -j "$jobs"

section "end-to-end tests against the Windows program"
# What these tests need that only a POSIX program has (signals and killing,
# the games' lock held by a test, /proc, ulimit and /dev/full, POSIX error
# texts, a display taken away, the data folder and settings files of XDG)
# each test says itself: it skips here.
cmake -S . -B build/windows-e2e -DGULP_TESTS=ON -DGULP_E2E_BIN="$PWD/$win/gulpniks-wine" \
  -DGULP_E2E_WINDOWS=ON >/dev/null
e2e=()
for src in tests/e2e/*_test.cpp; do
  e2e+=("$(basename "$src" .cpp)")
done
cmake --build build/windows-e2e -j "$jobs" --target "${e2e[@]}" gulpniks >/dev/null
for t in "${e2e[@]}"; do
  build/windows-e2e/tests/$t --gtest_brief=1
done

# Linux and Windows games on one file, kills during saves, starts during
# saves (about 70 s).
section "the Hall of Fame under stress"
python3 tests/windows/score_stress.py "$win/gulpniks-wine" build/windows-e2e/gulpniks \
  --rounds 10 --kills 400 --starts 100

section "parity with the native program"
native=build/windows-e2e/gulpniks
# The ten-minute game with a state and a shot every 350 lines, as the
# native long-game test plays it.
(cd "$out/native" && "$OLDPWD/$native" --headless --seed 4 --script ../script.txt >../native.jsonl)
if [ ! -s "$out/native.jsonl" ] || ! cmp "$out/native.jsonl" "$out/piped.jsonl"; then
  echo "FAIL: the state lines through a pipe from cmd differ from the native program's"
  exit 1
fi
echo "ok: $(wc -l <"$out/piped.jsonl") state lines through a pipe from cmd, byte for byte"
scripts=$out
awk '{ print } NR % 350 == 0 { k++; print "state"; print "shot checkpoint-" k ".png" }' \
  tests/data/ten_minutes/ten_minutes.txt >"$scripts/ten_minutes.txt"
tests/windows/parity.sh "$native" "$win/gulpniks-wine" "$scripts/ten_minutes.txt" 3
tests/windows/parity.sh "$native" "$win/gulpniks-wine" tests/web/parity.txt 3

section "the window under Wine and Xvfb"
# Explorer's start on a 4K screen, whose window is larger than 960 x 720.
for how in "explorer 3840x2160 2240x1680" elsewhere plain; do
  status=0
  # shellcheck disable=SC2086 # HOW and the screen's sizes, as words
  tests/windows/window_xvfb.sh "$win/gulpniks.exe" "$native" $how || status=$?
  [ $status -eq 77 ] && status=0
  [ $status -eq 0 ] || exit $status
done
status=0
tests/windows/message_box_xvfb.sh "$win/gulpniks.exe" || status=$?
[ $status -eq 77 ] && status=0
[ $status -eq 0 ] || exit $status
section "done"
