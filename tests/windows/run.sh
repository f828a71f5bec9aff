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
PY

section "unit tests under Wine"
ctest --test-dir "$win" --output-on-failure --no-tests=error -j "$jobs"

section "end-to-end tests against the Windows program"
cmake -S . -B build/windows-e2e -DGULP_TESTS=ON -DGULP_E2E_BIN="$PWD/$win/gulpniks-wine" >/dev/null
e2e=(e2e_game_test e2e_long_game_test e2e_menus_test e2e_scores_test e2e_shell_test)
cmake --build build/windows-e2e -j "$jobs" --target "${e2e[@]}" gulpniks >/dev/null
# Left out, as Windows differs: signals and killing (SIGTERM ends Wine's
# process unsaved; the console's close is Windows' way), the games' lock
# held by a test (but one test of Linux holding it: the games wait),
# /proc, ulimit and /dev/full, POSIX error texts, a display taken away
# (Wine needs its X display), and the data folder of XDG.
declare -A filter=(
  [e2e_scores_test]=ScoreFileRuns.ChangesAreStoredWhenTheyHappen:ScoreFileRuns.GamesSavingAtOnceKeepEachOthersNames
  [e2e_shell_test]=-Program.StateLinesThatCannotBeWrittenEndTheRun:Program.RecordingNeverWritesOverTheScoreFile:Program.ARecordingThatCannotBeWrittenStopsTheProgram:Program.DisplayThatCannotOpenEndsWithStatusOneAndLeavesNothing:Program.ScoreFileThatCannotBeSavedIsSaidAtStart
)
for t in "${e2e[@]}"; do
  build/windows-e2e/tests/$t --gtest_brief=1 --gtest_filter="${filter[$t]:-*}"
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
scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT
awk '{ print } NR % 350 == 0 { k++; print "state"; print "shot checkpoint-" k ".png" }' \
  tests/data/ten_minutes/ten_minutes.txt >"$scripts/ten_minutes.txt"
tests/windows/parity.sh "$native" "$win/gulpniks-wine" "$scripts/ten_minutes.txt" 3
tests/windows/parity.sh "$native" "$win/gulpniks-wine" tests/web/parity.txt 3

section "the window under Wine and Xvfb"
status=0
tests/windows/window_xvfb.sh "$win/gulpniks.exe" "$native" || status=$?
[ $status -eq 77 ] && status=0
[ $status -eq 0 ] || exit $status
section "done"
