#!/usr/bin/env bash
# Makes the Windows download from a built program: the portable zip (the stripped program and its
# read-me) and the NSIS installer. Called by the build's windows-download target.
#   make_download.sh STRIP PROGRAM README NSI OUTPUT_DIR BASENAME
set -euo pipefail
strip_tool=$1 program=$2 readme=$3 nsi=$4 output_dir=$5 basename=$6

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$output_dir"

program_name=$(basename "$program")
"$strip_tool" --strip-all -o "$stage/$program_name" "$program"

# Notepad on older Windows needs the byte-order mark to read UTF-8, and CR LF to break lines.
{
    printf '\xEF\xBB\xBF'
    sed 's/\r\?$/\r/' "$readme"
} > "$stage/README.txt"

zip_file="$output_dir/$basename-win32.zip"
rm -f "$zip_file"
(cd "$stage" && zip -q -X -9 "$zip_file" "$program_name" README.txt)

size_kb=$(( ($(stat -c %s "$stage/$program_name") + 1023) / 1024 ))
setup_file="$output_dir/$basename-setup.exe"
makensis -V2 -INPUTCHARSET UTF8 \
    "-DOUTPUT_FILE=$setup_file" \
    "-DPROGRAM_SOURCE=$stage/$program_name" \
    "-DPROGRAM_SIZE_KB=$size_kb" \
    "$nsi"
echo "Wrote $zip_file"
echo "Wrote $setup_file"
