#!/usr/bin/env bash
# Regenerates the icons and the cursor into a scratch folder and compares them byte for byte with
# the committed ones, both ways: the committed pictures always match their generator, and no
# picture is committed that the generator no longer makes.
# Usage: check_images.sh PYTHON RESOURCES_DIR
set -euo pipefail
python=$1
resources=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$python" "$resources/generate_images.py" "$scratch"
generated=$(cd "$scratch" && find icons cursors -type f | LC_ALL=C sort)
committed=$(cd "$resources" && find icons cursors -type f | LC_ALL=C sort)
status=0
if [ "$generated" != "$committed" ]; then
    echo "the generator makes:"$'\n'"$generated"$'\n'"but resources/ holds:"$'\n'"$committed" >&2
    status=1
fi
while read -r file; do
    if ! cmp -s "$scratch/$file" "$resources/$file"; then
        echo "differs from its generator: resources/$file" >&2
        status=1
    fi
done <<<"$generated"
exit $status
