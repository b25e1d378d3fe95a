# Sourced by the test scripts that put a program on a FAT image mounted through fusefat, in a mount
# namespace of their own: the skip and failure exits, the checks of what the machine must provide,
# and the mount itself.

skip() {
    echo "skipped: $*"
    exit 77
}

fail() {
    echo "FAILED: $*"
    exit 1
}

# Skips (exit 77) unless this runs as root with FUSE and every tool needed, the named ones too.
require_fuse_and() {
    [ "$(id -u)" -eq 0 ] || skip "needs root for a mount namespace and FUSE"
    [ -e /dev/fuse ] || skip "no /dev/fuse"
    export PATH="$PATH:/usr/sbin:/sbin"
    local tool
    for tool in unshare mkfs.fat fusefat mountpoint "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
}

# Makes a fresh FAT16 image in the folder $1 and mounts it through fusefat on $1/share, the server
# in the background with its pid in `server`. Skips when fusefat cannot mount it.
mount_fat_share() {
    local work=$1
    truncate -s 32M "$work/fat.img"
    mkfs.fat -F 16 "$work/fat.img" >/dev/null
    mkdir -p "$work/share"
    fusefat -f -o rw+ "$work/fat.img" "$work/share" </dev/null >"$work/fusefat.log" 2>&1 &
    server=$!
    for _ in $(seq 50); do
        mountpoint -q "$work/share" && return 0
        sleep 0.1
    done
    skip "fusefat could not mount: $(cat "$work/fusefat.log")"
}
