#!/usr/bin/env bash
# Runs stopped_drive_win32_test under Wine with a drive letter on a FAT image mounted through
# fusefat, in a mount namespace of its own. A Wine process cannot start while a drive letter's
# server is stopped (Wine looks at every drive as a process starts), so the test program starts
# while the server answers; when it writes "stop" into the control folder, the server is stopped
# with SIGSTOP and, once the kernel's attribute cache of the mount has run out, "stopped" is
# written back. "resume" (the end of the tests) resumes it. The start and the navigation cases run
# as two processes, each with the server answering at first. Afterwards every file must be there.
#
# Usage: stopped_drive_win32.sh TEST_PROGRAM DEFAULT_WINEPREFIX
# Exit 77 (skipped) where the machine cannot provide root, FUSE, fusefat or Wine.
set -euo pipefail

program=$1
default_prefix=$2
source "$(dirname "$0")/../../support/posix/fat_share.sh"

if [ "${3:-}" != "--inside" ]; then
    require_fuse_and wine wineserver
    export WINEPREFIX="${WINEPREFIX:-$default_prefix}"
    [ -f "$WINEPREFIX/system.reg" ] || skip "no Wine prefix in $WINEPREFIX (scripts/test-windows makes it)"
    # The wineserver opens files itself, so it must live in the namespace that holds the mount:
    # one left running by an earlier test is waited out first.
    timeout 30 wineserver -w 2>/dev/null || true
    exec unshare --mount --propagation private bash "$0" "$program" "$default_prefix" --inside
fi

export WINEDEBUG="${WINEDEBUG:--all}"
export LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

work=$(mktemp -d /tmp/filecase-stopped-drive.XXXXXX)
server=""
link=""
test_pid=""
cleanup() {
    [ -n "$server" ] && kill -CONT "$server" 2>/dev/null || true
    [ -n "$test_pid" ] && kill -KILL "$test_pid" 2>/dev/null || true
    timeout 30 wineserver -k 2>/dev/null || true
    [ -n "$link" ] && rm -f "$link"
    umount "$work/share" 2>/dev/null || umount -l "$work/share" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The share: a FAT image through fusefat, with a folder of files and a subfolder.
mount_fat_share "$work"
mkdir "$work/control"
mkdir -p "$work/share/photos/2023"
for name in Alpha.JPG Beta.JPG; do
    echo "$name" >"$work/share/photos/$name"
done
before=$(cd "$work/share" && find . | sort)

# A free drive letter of the prefix for the share.
letter=""
for candidate in y x w v u t s r; do
    if [ ! -e "$WINEPREFIX/dosdevices/$candidate:" ] && [ ! -L "$WINEPREFIX/dosdevices/$candidate:" ]; then
        letter=$candidate
        break
    fi
done
[ -n "$letter" ] || skip "no free drive letter in $WINEPREFIX/dosdevices"
link="$WINEPREFIX/dosdevices/$letter:"
ln -s "$work/share" "$link"

export FILECASE_STOPPED_DRIVE=${letter^^}
export FILECASE_STOPPED_CONTROL="Z:${work//\//\\}\\control"
# Runs the test program with a gtest filter and answers its requests until it ends: the server
# stops once per run and is resumed at its end.
run_phase() {
    rm -f "$work/control/"*
    timeout 150 wine "$program" --gtest_filter="$1" &
    test_pid=$!
    local stopped=""
    while kill -0 "$test_pid" 2>/dev/null; do
        if [ -z "$stopped" ] && [ -e "$work/control/stop" ]; then
            kill -STOP "$server"
            stopped=yes
            sleep 1.5  # the kernel's attribute and entry cache of the mount (1 s) runs out
            touch "$work/control/stopped"
        fi
        if [ -n "$stopped" ] && [ -e "$work/control/resume" ]; then
            kill -CONT "$server"
            stopped=""
            touch "$work/control/resumed"
        fi
        sleep 0.05
    done
    local status=0
    wait "$test_pid" || status=$?
    test_pid=""
    kill -CONT "$server"
    [ "$status" -eq 0 ] || fail "the test program ($1) exited with status $status"
}
run_phase 'StoppedDriveStart*'
run_phase '*StoppedDriveNavigation*'

# Nothing on the share changed.
after=$(cd "$work/share" && find . | sort)
[ "$after" = "$before" ] || fail "the share changed: $after"
echo "passed"
