# Sourced by the build scripts: quietly LOG COMMAND [ARGS...] runs the
# command with all its output in LOG, and when it fails shows LOG, says so
# and ends the calling script. A command of several steps is a function of
# the caller's that joins them with && (errexit does not hold inside it).
quietly() {
  local log=$1
  shift
  mkdir -p "$(dirname "$log")"
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "$(basename "$0"): the build failed (log: $log)" >&2
    exit 1
  fi
}
