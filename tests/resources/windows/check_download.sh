#!/usr/bin/env bash
# Builds the Windows download from this build and checks it as a Windows user would meet it: the
# zip holds the program and its read-me; the program is at most 2 MiB and imports only DLLs that
# ship with Windows; its version record, manifest and icon read back intact; the installer installs
# silently, the installed program shows its window, and the uninstaller removes every file,
# shortcut and registry key that the installer made.
#   check_download.sh BUILD_DIR OBJDUMP PROBE ZIP SETUP PROGRAM_FILE UNINSTALL_KEY INSTALL_FOLDER
#                     SHORTCUT_NAME
# Runs under the Wine prefix of the Windows test run (WINEPREFIX).
set -euo pipefail
build_dir=$1 objdump=$2 probe=$3 zip_file=$4 setup=$5 program_file=$6 uninstall_key=$7
install_folder=$8 shortcut_name=$9

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cmake --build "$build_dir" --target windows-download >/dev/null

# --- the portable zip
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unzip -q "$zip_file" -d "$scratch/portable"
listed=$(cd "$scratch/portable" && ls | LC_ALL=C sort | tr '\n' ' ')
expected=$(printf '%s\n' "$program_file" README.txt | LC_ALL=C sort | tr '\n' ' ')
[ "$listed" = "$expected" ] || fail "the zip holds '$listed'"
head -c 3 "$scratch/portable/README.txt" | cmp -s - <(printf '\xEF\xBB\xBF') ||
    fail "the read-me has no UTF-8 byte-order mark"
grep -q $'\r$' "$scratch/portable/README.txt" || fail "the read-me does not end its lines with CR LF"
program="$scratch/portable/$program_file"

size=$(stat -c %s "$program")
[ "$size" -le $((2 * 1024 * 1024)) ] || fail "the program is $size bytes, over 2 MiB"

# Only DLLs that every Windows from 7 on has in its system folder; no MinGW runtime DLL.
allowed=" kernel32.dll user32.dll gdi32.dll shell32.dll comctl32.dll msvcrt.dll advapi32.dll mpr.dll ole32.dll oleaut32.dll uxtheme.dll shlwapi.dll version.dll comdlg32.dll "
while read -r dll; do
    case "$allowed" in
        *" ${dll,,} "*) ;;
        *) fail "the program imports $dll" ;;
    esac
done < <("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')

wine "$probe" record "$(winepath -w "$program")" || fail "the version record, manifest or icon"

# --- the installer, silent
program_files=$(winepath -u "$(wine cmd /c 'echo %ProgramFiles%' | tr -d '\r')")
start_menu=$(winepath -u "$(wine cmd /c 'echo %ProgramData%' | tr -d '\r')")/Microsoft/Windows/"Start Menu"/Programs
installed="$program_files/$install_folder"
key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$uninstall_key"

wine "$setup" /S || fail "the installer exited with $?"
[ -f "$installed/$program_file" ] || fail "no $installed/$program_file after installing"
[ -f "$installed/uninstall.exe" ] || fail "no uninstaller after installing"
[ -f "$start_menu/$shortcut_name.lnk" ] || fail "no Start-menu shortcut"
for value in DisplayName DisplayVersion Publisher DisplayIcon UninstallString; do
    wine reg query "$key" /v "$value" >/dev/null 2>&1 || fail "the uninstall entry has no $value"
done
if [ -f "$installed/$program_file" ]; then
    wine "$probe" window "$(winepath -w "$installed/$program_file")" ||
        fail "the installed program did not show its window"
fi

# --- the uninstaller, silent: it restarts itself from a temporary copy and returns at once, so
# wait until its work shows.
if [ -f "$installed/uninstall.exe" ]; then
    wine "$installed/uninstall.exe" /S || fail "the uninstaller exited with $?"
    for _ in $(seq 1 120); do
        [ -e "$installed" ] || break
        sleep 0.5
    done
fi
wineserver -w 2>/dev/null || true
[ ! -e "$installed" ] || fail "$installed is still there after uninstalling"
[ ! -e "$start_menu/$shortcut_name.lnk" ] || fail "the Start-menu shortcut is still there"
if wine reg query "$key" >/dev/null 2>&1; then
    fail "the uninstall entry is still in the registry"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "The download installs, starts and uninstalls cleanly"
