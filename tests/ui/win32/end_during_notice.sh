#!/usr/bin/env bash
# The Windows program asked to end while a notice of its start is on the screen: closed from
# outside (WM_CLOSE) and at the session's end (WM_QUERYENDSESSION, then WM_ENDSESSION). Each time
# the process must end, instead of showing the notices left or waiting in a message loop with no
# window.
#
# Usage: end_during_notice.sh PROBE PROGRAM
set -euo pipefail

probe=$1
program=$(winepath -w "$2")
status=0
for how in close session; do
    if ! wine "$probe" "$how" "$program"; then
        echo "FAILED: $how"
        status=1
    fi
done
exit $status
