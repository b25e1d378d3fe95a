#!/usr/bin/env bash
# The program as a screen reader meets it over the real AT-SPI bus: a private session bus and
# accessibility bus, the program under Xvfb in a temporary folder of files, and
# read_over_atspi.py reading File1's entries and their selection as keys change it, and the
# names of Dir1, Drive1 and the meter. Exits 77 (skipped) with the reason when something it
# needs is missing or the bus cannot start.
#   usage: accessibility_bus_test.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

skip() {
    echo "SKIPPED: $*"
    exit 77
}
for tool in /usr/bin/dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/xvfb-run \
    /usr/bin/xdotool; do
    [ -x "$tool" ] || skip "$tool is missing (scripts/packages/test.txt)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is missing"

work=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-atspi-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files" "$work/state" "$work/Sub"
for name in ReadMe.TXT 报告.DOCX b.md; do
    printf 'sample\n' >"$work/files/$name"
done

# Inside the private session bus and the X server: the accessibility bus, then the program, then
# the reader.
inside='
set -u
work=$1 program=$2 reader=$3
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
launcher=$!
for _ in $(seq 50); do
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d " ") && [ -n "$address" ] && break
    sleep 0.1
done
if [ -z "${address:-}" ]; then
    echo "SKIPPED: the accessibility bus did not start: $(cat "$work/bus.log")"
    kill $launcher 2>/dev/null
    exit 77
fi
(cd "$work/files" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    XDG_STATE_HOME="$work/state" exec "$program") >"$work/program.log" 2>&1 &
app=$!
/usr/bin/python3 "$reader" "$work/files"
status=$?
kill $app $launcher 2>/dev/null
wait $app 2>/dev/null
[ $status -eq 0 ] || { echo "--- program output"; cat "$work/program.log"; }
exit $status
'
set +e
/usr/bin/xvfb-run -a -s "-screen 0 800x600x24" \
    /usr/bin/dbus-run-session -- bash -c "$inside" inside "$work" "$program" \
    "$here/read_over_atspi.py"
status=$?
set -e
exit $status
