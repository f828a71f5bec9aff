#!/usr/bin/env bash
# Builds the share test's virtual machine from Debian's packages, unless the
# cache already holds it: build_image.sh OUT_DIR PACKAGE...
# OUT_DIR gets disk.img (an ext4 root file system of Debian 12 with an NFS
# server, Samba and their clients), vmlinuz and initrd.img (Debian's kernel
# from that root). The extra packages are those the game's binary needs to
# run. Needs root (debootstrap) and a Debian mirror.
set -euo pipefail
out=$1
shift
mirror=${GULP_SHARE_MIRROR:-http://deb.debian.org/debian}

packages=(linux-image-amd64 initramfs-tools kmod iproute2 procps util-linux
          nfs-kernel-server nfs-common rpcbind samba cifs-utils "$@")

work=$(mktemp -d "${out%/}.tmp.XXXXXX")
trap 'umount -R "$work/root/proc" "$work/root/sys" "$work/root/dev" 2>/dev/null || true; rm -rf --one-file-system "$work"' EXIT
root=$work/root

echo "share test: building the VM image (debootstrap of bookworm, about 2 minutes)" >&2
# The archive's signature is checked against Debian's keyring.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -r "$keyring" ] || { echo "share test: no $keyring (debian-archive-keyring)" >&2; exit 1; }
if ! debootstrap --variant=minbase --keyring="$keyring" \
     --include="$(IFS=,; echo "${packages[*]}")" bookworm "$root" "$mirror" \
     >"$work/debootstrap.log" 2>&1; then
  tail -n 30 "$work/debootstrap.log" >&2
  tail -n 30 "$root/debootstrap/debootstrap.log" >&2 2>/dev/null || true
  echo "share test: debootstrap failed" >&2
  exit 1
fi

# The first process of the guest: the file systems a system needs, the
# host's folder over 9p, then the test's own script from there.
cat >"$root/sbin/share-init" <<'EOF'
#!/bin/sh
mountpoint -q /proc || mount -t proc proc /proc
mountpoint -q /sys || mount -t sysfs sys /sys
mountpoint -q /dev || mount -t devtmpfs dev /dev
mount -t tmpfs tmp /run
mount -t tmpfs tmp /tmp
modprobe 9pnet_virtio
mkdir -p /mnt/host
if ! mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144 host /mnt/host; then
  echo "share-init: no host folder" >/dev/console
  echo o >/proc/sysrq-trigger
fi
exec /bin/bash /mnt/host/guest.sh
EOF
chmod 755 "$root/sbin/share-init"

# A pupil to play as, owning the folders shared.
chroot "$root" useradd -u 1000 -m pupil
mkdir -p "$root/srv/class"
chown 1000:1000 "$root/srv/class"
echo share-vm >"$root/etc/hostname"
# Room to spare: nothing in the guest writes much.
rm -rf "$root/usr/share/doc" "$root/usr/share/man" "$root/usr/share/locale" "$root/var/cache/apt"
cp "$root"/boot/vmlinuz-* "$work/vmlinuz"
cp "$root"/boot/initrd.img-* "$work/initrd.img"
size=$(($(du -sm "$root" | cut -f1) + 512))
mke2fs -q -F -t ext4 -L root -d "$root" "$work/disk.img" "${size}M"
mkdir -p "$out"
mv "$work/disk.img" "$work/vmlinuz" "$work/initrd.img" "$out/"
