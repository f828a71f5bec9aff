#!/bin/bash
# shellcheck disable=SC2154  # the settings come from config.sh
# The share test inside its virtual machine (run as its first process, from
# the host's folder /mnt/host). The machine is the server: an NFS server (v3
# with lockd and statd, and v4.2) and Samba over one folder. Three clients,
# each in its own network, mount and host-name namespace with its own veth
# link, rpcbind and statd, mount that folder as a school's computers would.
# Then, for each file system asked, rounds of games at once across the
# clients on one score file, some killed at random moments, while a fourth
# reader watches the file. What each game did is left in
# /mnt/host/results/FS/rROUND/ for the host to judge.
set -u
host=/mnt/host
# shellcheck source=/dev/null
. "$host/config.sh"  # file_systems, rounds, no_kills, games, kill_percent, seed, game_timeout
results=$host/results
export PATH=/usr/sbin:/usr/bin:/sbin:/bin
say() { echo "share-vm: $*" >/dev/console; }
finish() {
  echo "$1" >"$results/status"
  sync
  echo o >/proc/sysrq-trigger
  sleep 60
}
# A step of the set-up that must work, or the run ends saying which.
must() { "$@" || finish "set-up failed: $*"; }
trap 'finish "the script ended early, with status $?"' EXIT
RANDOM=$seed

# The system the first process must set up itself.
must mount -o remount,rw /
must hostname share-vm
must ip link set lo up
must mkdir -p /dev/pts /dev/shm
must mount -t devpts devpts /dev/pts
must mount -t tmpfs shm /dev/shm
for m in nfsd nfs nfsv3 nfsv4 cifs veth lockd; do modprobe "$m"; done
must install -m 755 "$host/gulpniks" /usr/local/bin/gulpniks

# Clients: 10.0.N.2 in namespace cN, the server at 10.0.N.1.
must mkdir -p /nsfs
must mount --bind /nsfs /nsfs
must mount --make-private /nsfs
clients=(1 2 3)
for c in "${clients[@]}"; do
  must ip netns add "c$c"
  must ip link add "h$c" type veth peer name eth0 netns "c$c"
  must ip addr add "10.0.$c.1/24" dev "h$c"
  must ip link set "h$c" up
  must ip -n "c$c" addr add "10.0.$c.2/24" dev eth0
  must ip -n "c$c" link set eth0 up
  must ip -n "c$c" link set lo up
  must touch "/nsfs/m$c" "/nsfs/u$c"
  must unshare --mount="/nsfs/m$c" --uts="/nsfs/u$c" --propagation private true
done
# Runs a command on client c.
on() {
  local c=$1
  shift
  nsenter --net="/run/netns/c$c" --mount="/nsfs/m$c" --uts="/nsfs/u$c" -- "$@"
}

# The server. NFSv4's grace period is cut to its least, so that locks can
# be taken soon after the start.
must mkdir -p /var/lib/nfs/rpc_pipefs /var/lib/nfs/v4recovery /run/rpcbind
must mount -t rpc_pipefs rpc_pipefs /var/lib/nfs/rpc_pipefs
must mount -t nfsd nfsd /proc/fs/nfsd
echo 10 >/proc/fs/nfsd/nfsv4leasetime || finish "set-up failed: NFSv4 lease time"
echo 10 >/proc/fs/nfsd/nfsv4gracetime || finish "set-up failed: NFSv4 grace time"
sysctl -q -w fs.nfs.nlm_grace_period=10 || true
must rpcbind -w
must rpc.statd --no-notify
echo "/srv/class 10.0.0.0/16(rw,sync,no_subtree_check,fsid=1)" >/etc/exports
must exportfs -ra
must rpc.mountd
must rpc.nfsd 8
nfsd_started=$(date +%s)
must mkdir -p /run/samba /var/lib/samba/private /var/cache/samba /var/log/samba
cat >/etc/samba/smb.conf <<'EOF'
[global]
  server role = standalone server
  server min protocol = SMB3_11
  map to guest = never
  log file = /var/log/samba/log.%m
  disable netbios = yes
  smb ports = 445
  log level = 1 oplock:3 locking:3
[class]
  path = /srv/class
  read only = no
  valid users = pupil
EOF
printf 'pupil\npupil\n' | smbpasswd -s -a pupil >/dev/null
must smbd --daemon
for c in "${clients[@]}"; do
  must on "$c" hostname "pc$c"
  must on "$c" mount -t tmpfs tmp /run
  must on "$c" mount -t tmpfs tmp /var/lib/nfs
  must on "$c" mkdir -p /var/lib/nfs/sm /var/lib/nfs/sm.bak /var/lib/nfs/rpc_pipefs /run/rpcbind
  must on "$c" mount -t rpc_pipefs rpc_pipefs /var/lib/nfs/rpc_pipefs
  must on "$c" rpcbind -w
  must on "$c" rpc.statd --no-notify
  must on "$c" mkdir -p /mnt/class
done
say "server and clients up"

# Mounts the class folder on every client over file system fs.
mount_all() {
  local fs=$1 c opts
  for c in "${clients[@]}"; do
    case $fs in
      nfs3) must on "$c" timeout 60 mount -t nfs -o vers=3,hard "10.0.$c.1:/srv/class" /mnt/class ;;
      nfs4) must on "$c" timeout 60 mount -t nfs -o vers=4.2,hard "10.0.$c.1:/srv/class" /mnt/class ;;
      smb | smb-nobrl)
        opts=vers=3.1.1,username=pupil,password=pupil,uid=1000,gid=1000
        [ "$fs" = smb-nobrl ] && opts+=,nobrl
        must on "$c" timeout 60 mount -t cifs "//10.0.$c.1/class" /mnt/class -o "$opts" ;;
    esac
  done
}
# A share that does not let go in two minutes is detached lazily, and said.
umount_all() {
  local c
  for c in "${clients[@]}"; do
    timeout 120 nsenter --net="/run/netns/c$c" --mount="/nsfs/m$c" -- umount /mnt/class && continue
    on "$c" mountpoint -q /mnt/class || continue
    say "client $c: the share would not unmount; detached"
    echo "client $c: the share would not unmount in 120 s" >>"$results/notes.txt"
    on "$c" umount -l /mnt/class || finish "client $c: cannot detach the share"
  done
}

# A game's script: two plays of game kind k with no points, each ending in
# the name entry (every score in the starting file is 0, so 0 qualifies),
# the table left, and a state line once the entry has been saved.
game_script() {
  local kind=$1 name
  shift
  for name in "$@"; do
    printf 'wait 3\ntap Enter\n'
    for ((i = 1; i < kind; ++i)); do echo "tap Down"; done
    printf 'tap Enter\nwait 3\ntap Esc\nwait 3\ntap Left\nwait 3\ntap Enter\nwait 30\n'
    printf 'type %s\ntap Enter\nwait 10\ntap Esc\nwait 5\nstate\n' "$name"
  done
  printf 'tap Esc\nwait 5\n'
}

# The path of an open that process p waits in: openat's second argument,
# read from its memory.
opening() {
  local nr addr
  read -r nr _ addr _ <"/proc/$1/syscall" 2>/dev/null || return 0
  [ "$nr" = 257 ] || return 0
  echo "opening $(dd if="/proc/$1/mem" bs=512 count=1 iflag=skip_bytes skip=$((addr)) 2>/dev/null |
    tr '\0' '\n' | head -n 1)"
}

# What holds the share's locks and handles now (fs, the games still running).
snapshot() {
  local fs=$1 pending=$2 c k p fd
  echo "== still running: $(echo $pending)"
  case $fs in
    smb*)
      echo "== server: smbstatus -L -b -v"
      timeout 20 smbstatus -L -b -v 2>&1 | tail -n 200
      echo "== server: smbstatus -B (byte-range locks)"
      timeout 20 smbstatus -B 2>&1 | tail -n 100 ;;
  esac
  echo "== server: /proc/locks"
  cat /proc/locks
  for c in "${clients[@]}"; do
    echo "== client $c: /proc/locks"
    on "$c" cat /proc/locks
    if [ -e /proc/fs/cifs/DebugData ]; then
      echo "== client $c: cifs open files"
      on "$c" cat /proc/fs/cifs/open_files 2>/dev/null
    fi
  done
  [ -e /proc/fs/cifs/DebugData ] && { echo "== cifs DebugData"; cat /proc/fs/cifs/DebugData; }
  for k in $pending; do
    p=$(cat "/tmp/games/g$k/pid" 2>/dev/null) || continue
    echo "== game $k (pid $p, client $(cat "/tmp/games/g$k/client")): $(tail -n 1 "/tmp/games/g$k/err.txt")"
    echo "wchan $(cat "/proc/$p/wchan" 2>/dev/null)"
    opening "$p"
    cat "/proc/$p/stack" 2>/dev/null
    for fd in /proc/"$p"/fd/*; do
      [ "$(readlink "$fd")" = "${file:-}" ] || [[ "$(readlink "$fd")" == */class/* ]] || continue
      echo "fd ${fd##*/} -> $(readlink "$fd")"
      cat "/proc/$p/fdinfo/${fd##*/}"
    done
  done
  echo "== dmesg"
  dmesg | tail -n 60
}

# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

# One round on fs: games games over a score file of 1740 zero bytes.
run_round() {
  local fs=$1 round=$2 out=$results/$1/r$2 dir=/srv/class/$1/r$2 k c g
  local file=/mnt/class/$1/r$2/hiscores.dat
  mkdir -p "$out" "$dir"
  head -c 1740 /dev/zero >"$dir/hiscores.dat"
  chown -R pupil:pupil "/srv/class/$fs"
  chmod 664 "$dir/hiscores.dat"
  rm -rf /tmp/games
  mkdir -p /tmp/games
  mkfifo -m 644 /tmp/games/go
  # Held open for writing, so that the games' opens do not wait; once it is
  # closed, every game's read ends at once, and they all start together.
  exec 9<>/tmp/games/go
  local pids=()
  for ((k = 0; k < games; ++k)); do
    c=${clients[k % ${#clients[@]}]}
    g=/tmp/games/g$k
    mkdir -p "$g"
    game_script $((k % 6 + 1)) "$(printf 'Pupil%02da' "$k")" "$(printf 'Pupil%02db' "$k")" \
      >"$g/script.txt"
    echo "$c" >"$g/client"
    chown -R pupil:pupil "$g"
    # The game is the wrapper's child, so that it is the game that is
    # killed, and the wrapper notes how and when it ended.
    on "$c" setpriv --reuid=pupil --regid=pupil --init-groups -- sh -c '
      touch "$1"; g=$2; shift 2
      read x </tmp/games/go
      "$@" >"$g/out.txt" 2>"$g/err.txt" &
      echo $! >"$g/pid"
      wait $!
      echo "$? $(date +%s%3N)" >"$g/status"' sh "$g/ready" "$g" \
      env -i HOME="$g" PATH=/usr/bin:/bin /usr/local/bin/gulpniks --headless --seed "$k" \
      --scores "$file" --script "$g/script.txt" 9>&- &
    pids+=($!)
  done
  for ((k = 0; k < games; ++k)); do
    while [ ! -e "/tmp/games/g$k/ready" ]; do sleep 0.05; done
  done
  # A reader on the last client watching the file while the games run.
  touch /tmp/games/watch
  on "${clients[-1]}" setpriv --reuid=pupil --regid=pupil --init-groups -- bash -c '
    f=$1
    while [ -e /tmp/games/watch ]; do
      if s=$(stat -c %s "$f" 2>&1); then
        [ "$s" = 1740 ] || echo "size $s"
        if grep -q "Avery B" "$f" 2>/dev/null; then echo defaults; fi
      else
        echo "stat: $s"
      fi
      sleep 0.01
    done' watch "$file" >"$out/watch.txt" 2>&1 9>&- &
  sleep 0.2  # every game in its read
  # The games to kill and when: none in round 0, which measures how long
  # games take here; in later rounds, at moments uniform over the median
  # time of the last round's games.
  local victims delay start
  local share=$kill_percent
  [ "$round" -gt 0 ] || share=0
  case " ${no_kills:-} " in *" $fs "*) share=0 ;; esac
  victims=$(shuf -i 0-$((games - 1)) -n $((games * share / 100)) \
    --random-source=<(yes "$seed$fs$round"))
  start=$(now_ms)
  exec 9>&-
  for k in $victims; do
    delay=$((RANDOM % kill_window_ms))
    echo "$delay" >"/tmp/games/g$k/kill_ms"
    (sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
      while [ ! -e "/tmp/games/g$k/pid" ]; do sleep 0.01; done
      kill -9 "$(cat "/tmp/games/g$k/pid")" 2>/dev/null || true) &
  done
  # A game still running after game_timeout seconds hangs.
  (
    sleep "$game_timeout"
    for ((k = 0; k < games; ++k)); do
      if [ ! -e "/tmp/games/g$k/status" ]; then
        # Where it waits: the call, and the kernel's stack under it.
        p=$(cat "/tmp/games/g$k/pid")
        { echo "in $(cat "/proc/$p/wchan"): $(opening "$p")"; cat "/proc/$p/stack"; } >"/tmp/games/g$k/hung" 2>&1
        kill -9 "$p" || true
      fi
    done
  ) &
  local watchdog=$!
  # Who holds what while games still wait: the server's opens and locks,
  # each client's handles and locks, and the waiting games' descriptors.
  (
    for at in 40 80 110; do
      sleep $((at - ${last:-0}))
      last=$at
      pending=$(for ((k = 0; k < games; ++k)); do [ -e "/tmp/games/g$k/status" ] || echo "$k"; done)
      [ -n "$pending" ] || exit 0
      snapshot "$fs" "$pending" >"$out/held-$at.txt" 2>&1
    done
  ) &
  local snooper=$!
  wait "${pids[@]}"
  kill "$watchdog" "$snooper" 2>/dev/null || true
  dmesg -c >"$out/dmesg.txt" 2>&1 || true
  rm /tmp/games/watch
  wait  # the watchdog, the watcher and the killers
  # Each game's end from the start.
  local rc ms ends=()
  for ((k = 0; k < games; ++k)); do
    read -r rc ms <"/tmp/games/g$k/status" || finish "no status of game $k"
    echo "$rc $((ms - start))" >"/tmp/games/g$k/status"
    [ -e "/tmp/games/g$k/kill_ms" ] || ends+=($((ms - start)))
  done
  # The next round kills over the time most games took in this one.
  if [ ${#ends[@]} -gt 0 ]; then
    kill_window_ms=$(printf '%s\n' "${ends[@]}" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
    [ "$kill_window_ms" -ge 100 ] || kill_window_ms=100
  fi
  # What the file holds now, as the game itself reads it.
  printf 'state\n' >/tmp/games/state.txt
  rc=0
  on 1 setpriv --reuid=pupil --regid=pupil --init-groups -- \
    timeout -s KILL "$game_timeout" env -i HOME=/tmp PATH=/usr/bin:/bin /usr/local/bin/gulpniks --headless \
    --scores "$file" --script /tmp/games/state.txt >"$out/final.json" 2>"$out/final.err" || rc=$?
  echo "$rc" >"$out/final.status"
  cp "$dir/hiscores.dat" "$out/hiscores.dat" 2>/dev/null || true
  ls -la "$dir" >"$out/folder.txt"
  case $fs in smb*) cat /var/log/samba/log.* >"$out/samba.log" 2>/dev/null; : >/dev/null ;; esac
  for ((k = 0; k < games; ++k)); do
    mkdir -p "$out/g$k"
    rm -f "/tmp/games/g$k/ready"
    cp /tmp/games/g$k/* "$out/g$k/"
  done
  say "$fs round $round: $(($(now_ms) - start)) ms"
}

for fs in $file_systems; do
  kill_window_ms=1000
  case $fs in
    nfs3 | nfs4)
      # Until the server's grace period is over, locks are refused.
      while [ $(($(date +%s) - nfsd_started)) -lt 12 ]; do sleep 1; done ;;
  esac
  mount_all "$fs"
  on 1 grep /mnt/class /proc/mounts >"$results/mount-$fs.txt"
  for ((r = 0; r <= rounds; ++r)); do run_round "$fs" "$r"; done
  umount_all
done
finish ok
