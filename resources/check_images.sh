#!/usr/bin/env bash
# Regenerates the icon and cursor files into a scratch folder and compares them byte for byte
# with the committed ones, so the committed pictures always match their generator.
# Usage: check_images.sh PYTHON RESOURCES_DIR
set -euo pipefail
python=$1
resources=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$python" "$resources/generate_images.py" "$scratch"
status=0
for file in icons/orvanta-filecase.ico icons/orvanta-filecase-32.png \
    icons/orvanta-filecase-128.png cursors/hand.cur; do
    if ! cmp -s "$scratch/$file" "$resources/$file"; then
        echo "differs from its generator: resources/$file" >&2
        status=1
    fi
done
exit $status
