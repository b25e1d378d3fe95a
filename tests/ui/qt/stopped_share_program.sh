#!/usr/bin/env bash
# The Linux program on a share whose server has stopped answering (a FUSE server stopped with
# SIGSTOP): started in a folder of it, its window appears within two seconds and keeps its main
# thread out of the kernel's wait; SIGTERM takes the window down; after the server resumes, every
# file is there as it was. Runs in a mount namespace of its own, under Xvfb.
#
# Usage: stopped_share_program.sh PROGRAM
# Exit 77 (skipped) where the machine cannot provide root, FUSE, fusefat or Xvfb.
set -euo pipefail

program=$1
source "$(dirname "$0")/../../support/posix/fat_share.sh"

if [ "${2:-}" != "--inside" ]; then
    require_fuse_and Xvfb xdotool
    exec unshare --mount --propagation private bash "$0" "$program" --inside
fi

work=$(mktemp -d /tmp/filecase-stopped.XXXXXX)
server=""
app=""
xserver=""
cleanup() {
    [ -n "$server" ] && kill -CONT "$server" 2>/dev/null || true
    [ -n "$app" ] && kill -KILL "$app" 2>/dev/null || true
    [ -n "$xserver" ] && kill "$xserver" 2>/dev/null || true
    umount "$work/share" 2>/dev/null || umount -l "$work/share" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The share: a FAT image through fusefat, with a folder of files.
mount_fat_share "$work"
mkdir "$work/share/photos"
for name in Alpha.JPG Beta.JPG Gamma.JPG; do
    echo "$name" >"$work/share/photos/$name"
done

# A display of our own.
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xserver=$!
export DISPLAY=$display
for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done

# The program starts in the share's folder, as from a shell that was there; the server stops
# while it starts, as a share that stops answering does.
# The window title begins with the program's Latin name (a regular expression over the title
# bytes is safer without a UTF-8 locale).
title="^Orvanta"
export XDG_STATE_HOME="$work/state"
(cd "$work/share/photos" && touch "$work/in-folder" && sleep 2 && exec "$program") \
    >"$work/program.log" 2>&1 &
app=$!
for _ in $(seq 50); do
    [ -e "$work/in-folder" ] && break
    sleep 0.05
done
kill -STOP "$server"
started=$(date +%s%N)

shown=""
while [ $(( ($(date +%s%N) - started) / 1000000 )) -lt 6000 ]; do
    if xdotool search --name "$title" >/dev/null 2>&1; then
        shown=$(( ($(date +%s%N) - started) / 1000000 - 2000 ))
        break
    fi
    sleep 0.05
done
[ -n "$shown" ] || fail "no window within 4 s of the start while the server was stopped"
echo "window shown ${shown} ms after the program started"
[ "$shown" -le 2000 ] || fail "the window took ${shown} ms (limit 2000)"

# The window's thread is not the one waiting for the server.
sleep 1
state=$(awk '{print $3}' "/proc/$app/stat")
wchan=$(cat "/proc/$app/wchan" 2>/dev/null || true)
echo "main thread: state $state, waiting in '${wchan:-nothing}'"
[ "$state" != "D" ] || fail "the main thread waits in the kernel ($wchan)"

# SIGTERM ends it: the window goes at once, whatever thread still waits for the server.
kill -TERM "$app"
gone=""
for _ in $(seq 60); do
    if ! xdotool search --name "$title" >/dev/null 2>&1; then
        gone=yes
        break
    fi
    sleep 0.05
done
[ -n "$gone" ] || fail "the window stayed after SIGTERM"

# Resumed, the server lets the abandoned call go, the process ends, and nothing was lost.
kill -CONT "$server"
for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the process did not end after the server resumed"
app=""
listed=$(cd "$work/share/photos" && ls | sort | tr '\n' ' ')
[ "$listed" = "Alpha.JPG Beta.JPG Gamma.JPG " ] || fail "the share now holds: $listed"
echo "passed"
