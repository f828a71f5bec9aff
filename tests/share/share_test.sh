#!/usr/bin/env bash
# The score file on a school's network share: a Debian 12 virtual machine
# (QEMU; KVM where /dev/kvm can be used, else TCG) serves one folder over
# NFSv3 (lockd and statd), NFSv4.2 and SMB 3.1.1 to three client machines
# (network, mount and host-name namespaces inside it). On each file system,
# rounds of 30 headless games start at once across the clients on one score
# file, each entering two unique names: in the first round all run to their
# end, in the others 30 % of them are killed (kill -9) at random moments; a
# reader watches the file meanwhile. It fails unless every name a game has
# seen saved is in the file exactly once, the file is 1740 bytes and read
# back by the game at every moment, no game fails or hangs, and on SMB
# mounted `nobrl` (byte locks not shared) every game says so; there too the
# lock file beside the score file keeps every name.
#
# share_test.sh [--only FS,...] [--no-kills FS,...] [--rounds N] [--games G] [--keep] [GAME]
# share_test.sh --results DIR   judges again a run kept with --keep
#   FS: nfs3, nfs4, smb, smb-nobrl (default: all four); N: the rounds with
#   kills after the one without (1); --no-kills: file systems whose rounds
#   kill no game (they still play every round); G: the games of a round (30); GAME: the
#   game's binary (build/release/gulpniks). Needs root, qemu-system-x86 and
#   debootstrap. The machine's image is built once from Debian's packages and
#   kept in ${XDG_CACHE_HOME:-~/.cache}/gulpniks/share-vm/, under a key of
#   what builds it. Exit status 0: no fault; 1: a fault found (the table says
#   which) or the machine could not run; 2: a bad command line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
file_systems="smb smb-nobrl nfs3 nfs4"  # NFS last: its grace period passes meanwhile
rounds=1
no_kills=""
games=30
keep=0
results=""
game=build/release/gulpniks
usage() {
  echo "usage: $0 [--only FS,...] [--no-kills FS,...] [--rounds N] [--games G] [--keep] [GAME] | --results DIR" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case $1 in
    --only) [ $# -ge 2 ] || usage; file_systems=${2//,/ }; shift 2 ;;
    --no-kills) [ $# -ge 2 ] || usage; no_kills=${2//,/ }; shift 2 ;;
    --rounds) [ $# -ge 2 ] || usage; rounds=$2; shift 2 ;;
    --games) [ $# -ge 2 ] || usage; games=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --results) [ $# -ge 2 ] || usage; results=$2; shift 2 ;;
    -*) usage ;;
    *) game=$1; shift ;;
  esac
done
for fs in $file_systems; do
  case $fs in nfs3 | nfs4 | smb | smb-nobrl) ;; *) echo "$0: unknown file system $fs" >&2; usage ;; esac
done
[[ $rounds =~ ^[1-9][0-9]*$ && $games =~ ^[1-9][0-9]*$ ]] || usage
started=$(date +%s)
vm_seconds=0
if [ -n "$results" ]; then
  work=$(cd "$results" && pwd)
  # shellcheck source=/dev/null
  . "$work/config.sh"
else
  [ -x "$game" ] || { echo "$0: no game at $game" >&2; exit 1; }
  [ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap)" >&2; exit 1; }
  for tool in qemu-system-x86_64 debootstrap mke2fs sha256sum; do
    command -v "$tool" >/dev/null || { echo "$0: needs $tool" >&2; exit 1; }
  done

  # The Debian packages holding the libraries the game is linked with, so that
  # the binary built here runs in the machine as it is.
  libs=()
  while read -r lib; do
    # awk reads to the end: a reader that stops early would end ldconfig with
    # SIGPIPE, which pipefail makes this script's own end.
    path=$(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64/ && !found {print $NF; found = 1}')
    [ -n "$path" ] || { echo "$0: $lib, which the game needs, is not installed" >&2; exit 1; }
    pkg=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")") || {
      echo "$0: no package holds $path" >&2
      exit 1
    }
    libs+=("${pkg%%:*}")
  done < <(objdump -p "$game" | awk '/NEEDED/ {print $2}')
  mapfile -t libs < <(printf '%s\n' "${libs[@]}" | sort -u)

  cache=${XDG_CACHE_HOME:-$HOME/.cache}/gulpniks/share-vm
  key=$( (cat "$here/build_image.sh"; echo "${libs[*]}") | sha256sum | cut -c1-16)
  image=$cache/$key
  mkdir -p "$cache"
  exec 8>"$cache/lock"
  flock 8  # one build at a time; another run's image is used as it is
  if [ ! -e "$image/disk.img" ]; then
    t=$(date +%s)
    "$here/build_image.sh" "$image" "${libs[@]}"
    echo "share test: image built in $(($(date +%s) - t)) s ($image)" >&2
    find "$cache" -mindepth 1 -maxdepth 1 -type d ! -name "$key" -exec rm -rf {} +
  fi
  flock -u 8

  work=$(mktemp -d "${TMPDIR:-/tmp}/gulpniks-share.XXXXXX")
  [ "$keep" = 1 ] || trap 'rm -rf "$work"' EXIT
  cp "$game" "$work/gulpniks"
  cp "$here/guest.sh" "$work/guest.sh"
  mkdir "$work/results"
  cat >"$work/config.sh" <<EOF
file_systems="$file_systems"
rounds=$rounds
no_kills="$no_kills"
games=$games
kill_percent=30
game_timeout=120
seed=${GULP_SHARE_SEED:-$RANDOM}
EOF

  # KVM where it works: on some virtual machines /dev/kvm is there but a
  # guest under it hangs at its start. A kernel that cannot find its root
  # panics at once; the answer is kept for this machine's kernel and QEMU.
  kvm_works() {
    [ -r /dev/kvm ] && [ -w /dev/kvm ] || return 1
    local known
    known=$cache/kvm-$(uname -r)-$(qemu-system-x86_64 --version | sed -n 1p | tr -c 'a-zA-Z0-9.\n' _)
    if [ ! -e "$known" ]; then
      local log=$work/kvm-probe.log answer=no
      timeout 20 qemu-system-x86_64 -accel kvm -cpu host -m 256 -display none -monitor none \
        -no-reboot -serial "file:$log" -nic none -kernel "$image/vmlinuz" \
        -append "console=ttyS0 root=/dev/nonexistent panic=-1" >/dev/null 2>&1 || true
      grep -q "Kernel panic" "$log" && answer=yes
      echo "$answer" >"$known"
    fi
    [ "$(cat "$known")" = yes ]
  }
  accel=(-accel "tcg,thread=multi")
  if kvm_works; then accel=(-accel kvm -cpu host); fi
  t=$(date +%s)
  status=0
  timeout 1800 qemu-system-x86_64 "${accel[@]}" -m 2048 -smp 4 -display none -monitor none \
    -no-reboot -serial "file:$work/console.log" \
    -kernel "$image/vmlinuz" -initrd "$image/initrd.img" \
    -append "root=/dev/vda rw console=ttyS0 init=/sbin/share-init panic=-1 quiet" \
    -drive "file=$image/disk.img,format=raw,if=virtio,snapshot=on" \
    -virtfs "local,path=$work,mount_tag=host,security_model=none,id=host" \
    -nic none || status=$?
  vm_seconds=$(($(date +%s) - t))
  if [ "$(cat "$work/results/status" 2>/dev/null)" != ok ]; then
    echo "share test: the machine did not finish (qemu status $status):" >&2
    cat "$work/results/status" >&2 2>/dev/null || true
    tail -n 40 "$work/console.log" >&2
    [ "$keep" = 1 ] && echo "share test: kept $work" >&2
    exit 1
  fi
fi

# Judges one round's results in dir; prints a line of counts and sets
# faults (one line each) for what went wrong.
faults=()
fault() { faults+=("$fs r$round: $*"); }
summary=()
for fs in $file_systems; do
  declare -A sum=()
  for what in games killed ended failed hung confirmed lost doubled torn absent defaults; do
    sum[$what]=0
  done
  max_ms=0
  for ((round = 0; round <= rounds; ++round)); do
    dir=$work/results/$fs/r$round
    # The names in the file as the server holds it, and as a game reads it.
    present=$(tr '\0' '\n' <"$dir/hiscores.dat" | grep -x 'Pupil[0-9]*[ab]' | sort || true)
    read_back=$(grep -o '"name":"Pupil[0-9]*[ab]"' "$dir/final.json" | cut -d'"' -f4 | sort || true)
    [ "$present" = "$read_back" ] ||
      fault "a game reads other names than the file holds ($(wc -w <<<"$read_back") of $(wc -w <<<"$present"))"
    size=$(stat -c %s "$dir/hiscores.dat" 2>/dev/null || echo none)
    [ "$size" = 1740 ] || fault "the file at the end: $size bytes"
    [ "$(cat "$dir/final.status")" = 0 ] && [ -s "$dir/final.json" ] ||
      fault "the game could not read the file at the end: $(head -c 300 "$dir/final.err")"
    # Where no lock is shared, the reader too says so; nothing else.
    said=$(grep -Ev 'nobrl' "$dir/final.err" || true)
    [ "$fs" = smb-nobrl ] || said=$(cat "$dir/final.err")
    [ -z "$said" ] || fault "reading the file at the end: $(head -n 1 <<<"$said")"
    dup=$(uniq -d <<<"$present")
    [ -z "$dup" ] || { sum[doubled]=$((sum[doubled] + $(wc -l <<<"$dup"))); fault "doubled: $dup"; }
    for ((k = 0; k < games; ++k)); do
      g=$dir/g$k
      sum[games]=$((sum[games] + 1))
      read -r rc ms <"$g/status"
        [ "$ms" -gt "$max_ms" ] && max_ms=$ms
      saved=$(grep -c '"screen"' "$g/out.txt" || true)
      if [ -e "$g/hung" ]; then
        sum[hung]=$((sum[hung] + 1))
        fault "game $k hung (killed after 120 s; $saved names entered;" \
          "$(head -n 1 "$g/hung") $(sed -n 2p "$g/hung"); said: $(tail -n 1 "$g/err.txt"))"
        continue
      fi
      names=()
      if [ "$rc" = 0 ]; then
        sum[ended]=$((sum[ended] + 1))
        names=("$(printf 'Pupil%02da' "$k")" "$(printf 'Pupil%02db' "$k")")
        [ "$saved" = 2 ] || fault "game $k ended with $saved state lines"
        if [ "$fs" = smb-nobrl ] &&
          ! grep -Eqi 'nobrl|locks? (are|is) not shared|not see .*lock' "$g/err.txt"; then
          fault "game $k did not say that locks are not shared"
        fi
      elif [ "$rc" = 137 ] && [ -e "$g/kill_ms" ]; then
        sum[killed]=$((sum[killed] + 1))
        # A name whose state line came out has been saved, unless the game
        # said its save failed.
        if ! grep -q 'cannot save' "$g/err.txt"; then
          [ "$saved" -ge 1 ] && names+=("$(printf 'Pupil%02da' "$k")")
          [ "$saved" -ge 2 ] && names+=("$(printf 'Pupil%02db' "$k")")
        fi
      else
        sum[failed]=$((sum[failed] + 1))
        fault "game $k ended with status $rc: $(head -n 2 "$g/err.txt" | tr '\n' ' ')"
      fi
      for n in "${names[@]}"; do
        sum[confirmed]=$((sum[confirmed] + 1))
        grep -qx "$n" <<<"$present" && continue
        sum[lost]=$((sum[lost] + 1))
        # SMB's lock file is seen by every machine, nobrl or not.
        fault "lost $n"
      done
    done
    w=$dir/watch.txt
    torn=$(grep -c '^size' "$w" || true)
    absent=$(grep -c '^stat' "$w" || true)
    defaults=$(grep -c '^defaults' "$w" || true)
    sum[torn]=$((sum[torn] + torn))
    sum[absent]=$((sum[absent] + absent))
    sum[defaults]=$((sum[defaults] + defaults))
    [ "$torn" = 0 ] || fault "the file seen at another size $torn times ($(grep -m1 '^size' "$w"))"
    [ "$absent" = 0 ] || fault "the file seen missing or unreadable $absent times ($(grep -m1 '^stat' "$w"))"
    [ "$defaults" = 0 ] || fault "the default tables seen in the file $defaults times"
  done
  summary+=("$(printf '%-9s %5d %6d %5d %6d %4d %9d %4d %7d %4d %6d %8d %6.1f' "$fs" \
    "${sum[games]}" "${sum[killed]}" "${sum[ended]}" "${sum[failed]}" "${sum[hung]}" \
    "${sum[confirmed]}" "${sum[lost]}" "${sum[doubled]}" "${sum[torn]}" "${sum[absent]}" \
    "${sum[defaults]}" "$(echo "$max_ms" | awk '{print $1 / 1000}')")")
  unset sum
done

echo "share test: on each file system $games games at once, a round without kills and $rounds with;" \
  "VM ${vm_seconds} s, all $(($(date +%s) - started)) s"
echo "fs        games killed ended failed hung confirmed lost doubled torn absent defaults slowest(s)"
printf '%s\n' "${summary[@]}"
[ ! -s "$work/results/notes.txt" ] || { echo "the machine noted:"; cat "$work/results/notes.txt"; }
# What the games said, each message once with how many said it.
messages=$(cat "$work"/results/*/r*/g*/err.txt 2>/dev/null |
  sed -E 's/Pupil[0-9]+[ab]/PupilNN/g; s#/r[0-9]+/#/rN/#g' | sort | uniq -c | sort -rn | sed -n 1,12p)
[ -z "$messages" ] || { echo "what the games said (count, line):"; echo "$messages"; }
if [ ${#faults[@]} -gt 0 ]; then
  echo "share test: FAILED, ${#faults[@]} faults; the first ones:"
  printf '  %s\n' "${faults[@]:0:25}"
  [ "$keep" = 1 ] && echo "share test: kept $work"
  exit 1
fi
echo "share test: passed"
