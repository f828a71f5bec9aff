#!/usr/bin/env bash
# Runs a command of the README as on a freshly installed Debian: fresh.sh
# [--user] [--keep] RELEASE COMMAND..., for example
#   scripts/fresh.sh trixie scripts/test.sh
#   scripts/fresh.sh --user bookworm 'scripts/package.sh && sudo apt-get install -y ./build/package/*.deb'
# RELEASE is a Debian code name (bookworm, trixie). The command line runs in
# bash in a copy of this source tree (git's files, committed or not) inside a
# new minimal Debian root (debootstrap's minbase: no compiler, no git, no
# locale), with the empty environment of a first login: as root, or with
# --user as the user "dev", who may use sudo. The host's own CA certificates
# are put where the root's ca-certificates package will trust them, for a
# network that inspects https. Prints how long the command took and how
# much the root grew; the root is removed afterwards unless --keep.
# Needs root, debootstrap and unshare. The bare root is made once a machine
# and kept in $GULP_FRESH_CACHE (default /var/cache/gulpniks-fresh): remove
# it there for a newer one. The roots of runs go in $GULP_FRESH_WORK
# (default /var/tmp); a whole test.sh takes about 8 GB.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
user=false keep=false
while [ $# -gt 0 ]; do
  case $1 in
    --user) user=true ;;
    --keep) keep=true ;;
    *) break ;;
  esac
  shift
done
if [ $# -lt 2 ]; then
  sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
release=$1
shift
command=$*
[ "$(id -u)" -eq 0 ] || { echo "fresh.sh: needs root (debootstrap, chroot)" >&2; exit 1; }
"$repo/scripts/deps.sh" fresh
mirror=http://deb.debian.org/debian

# --- the bare root, made once --------------------------------------------------
cache=${GULP_FRESH_CACHE:-/var/cache/gulpniks-fresh}
base=$cache/$release
if [ ! -d "$base" ]; then
  echo "fresh.sh: making a bare $release root in $base"
  mkdir -p "$cache"
  rm -rf "$base.new"
  debootstrap --variant=minbase "$release" "$base.new" "$mirror" >"$cache/$release.log" 2>&1 || {
    tail -n 20 "$cache/$release.log" >&2
    echo "fresh.sh: debootstrap failed (log: $cache/$release.log)" >&2
    exit 1
  }
  # The suites an installed Debian follows.
  printf 'deb %s %s main\ndeb %s %s-updates main\ndeb http://deb.debian.org/debian-security %s-security main\n' \
    "$mirror" "$release" "$mirror" "$release" "$release" >"$base.new/etc/apt/sources.list"
  rm -rf "$base.new"/var/cache/apt/archives/*.deb
  mv "$base.new" "$base"
fi

# --- this run's root -----------------------------------------------------------
work=${GULP_FRESH_WORK:-/var/tmp}
root=$(mktemp -d "$work/gulpniks-fresh-$release.XXXXXX")
cleanup() {
  if $keep; then
    echo "fresh.sh: the root is kept in $root"
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
cp -a "$base/." "$root/"
# mktemp makes the folder 0700; a machine's / is 0755 (another user must
# reach what lies under it).
chmod 0755 "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
shopt -s nullglob
certs=(/usr/local/share/ca-certificates/*.crt)
if [ ${#certs[@]} -gt 0 ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp "${certs[@]}" "$root/usr/local/share/ca-certificates/"
fi

# The user's copy waits in /var/tmp until the user exists.
src=/root/gulpniks
$user && src=/var/tmp/gulpniks
mkdir -p "$root$src"
# Git's files, committed or not (a file deleted but not committed left
# out); from a tarball, everything but the build folders.
(
  cd "$repo"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
      tar -c --null -T -
  else
    tar -c --exclude='./build*' --exclude=node_modules .
  fi
) | tar -x -C "$root$src"

# The rest runs in a mount namespace of its own: its mounts go when it ends.
# The environment is that of a first login: no LANG, no proxy, nothing of
# this shell's.
start=$(date +%s)
status=0
env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin root="$root" user="$user" command="$command" \
  unshare --mount --pid --fork --kill-child bash -c '
  set -euo pipefail
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  if [ "$user" = true ]; then
    # A user who may use sudo, as an installed machine has.
    chroot "$root" /bin/bash -l -c "
      apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >/dev/null &&
      useradd -m -s /bin/bash -G sudo dev &&
      echo \"dev ALL=(ALL) NOPASSWD: ALL\" >/etc/sudoers.d/dev &&
      mv /var/tmp/gulpniks /home/dev/ && chown -R dev:dev /home/dev/gulpniks"
    exec chroot "$root" /usr/sbin/runuser -l dev -c "cd gulpniks && $command"
  fi
  exec chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
    /bin/bash -l -c "cd /root/gulpniks && $command"' || status=$?
seconds=$(($(date +%s) - start))
grown=$(($(du -sxm "$root" | cut -f1) - $(du -sxm "$base" | cut -f1)))
echo "fresh.sh: $release, $($user && echo 'as dev with sudo' || echo 'as root'):" \
  "'$command' ended with status $status after $((seconds / 60)) min $((seconds % 60)) s;" \
  "the root grew by $grown MB"
exit $status
