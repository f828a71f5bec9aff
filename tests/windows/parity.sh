#!/usr/bin/env bash
# The Windows program under Wine and the native one play the same script
# with the same seed to the same state lines, shots and score file, byte
# for byte: parity.sh NATIVE_BIN WINDOWS_BIN SCRIPT SEED.
set -euo pipefail
native=$(realpath "${1:?usage: parity.sh NATIVE_BIN WINDOWS_BIN SCRIPT SEED}")
windows=$(realpath "${2:?}")
script=$(realpath "${3:?}")
seed=${4:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in native windows; do
  mkdir "$work/$side"
  bin=$native
  [ $side = windows ] && bin=$windows
  (cd "$work/$side" && "$bin" --headless --seed "$seed" --script "$script" >states.jsonl 2>err.txt) ||
    { echo "parity.sh: the $side program failed: $(cat "$work/$side/err.txt")" >&2; exit 1; }
done
shots=$(cd "$work/native" && ls | grep -c '\.png$' || true)
[ "$shots" -gt 0 ] || { echo "parity.sh: the script took no shot" >&2; exit 1; }
[ -s "$work/native/states.jsonl" ] || { echo "parity.sh: the script printed no state" >&2; exit 1; }
if ! diff -r "$work/native" "$work/windows" >&2; then
  echo "parity.sh: $(basename "$script"): the Windows program differs (above)" >&2
  exit 1
fi
echo "parity.sh: $(basename "$script"): $(wc -l <"$work/native/states.jsonl") state lines," \
  "$shots shots and the score file the same"
