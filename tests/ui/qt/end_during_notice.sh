#!/usr/bin/env bash
# The Linux program asked to end (SIGTERM) while a notice of its start is on the screen (here the
# box about a damaged journal of an interrupted run): the process ends, instead of closing its
# window and then waiting in an event loop that was never told to stop.
#
# Usage: end_during_notice.sh PROGRAM
set -euo pipefail

program=$1
work=$(mktemp -d /tmp/filecase-notice.XXXXXX)
app=""
cleanup() {
    [ -n "$app" ] && kill -KILL "$app" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/state/orvanta-filecase" "$work/files"
printf 'not a journal' >"$work/state/orvanta-filecase/run-1.journal"
(cd "$work/files" && exec env XDG_STATE_HOME="$work/state" QT_QPA_PLATFORM=offscreen \
    "$program") </dev/null >"$work/program.log" 2>&1 &
app=$!

# The journal is set aside when the box comes up.
for _ in $(seq 100); do
    [ -e "$work/state/orvanta-filecase/run-1.journal.damaged" ] && break
    sleep 0.1
done
[ -e "$work/state/orvanta-filecase/run-1.journal.damaged" ] || {
    echo "FAILED: the start never came to its notice"
    exit 1
}
sleep 0.5
kill -TERM "$app"
for _ in $(seq 50); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
    echo "FAILED: the program still runs 5 s after SIGTERM during its start's notice"
    exit 1
fi
app=""
echo "passed"
