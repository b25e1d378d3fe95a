#!/usr/bin/env bash
# Builds the Windows download from this build and checks it as a Windows user would meet it: the
# zip holds the program and its read-me; the program is at most 2 MiB and imports only DLLs that
# ship with Windows; its version record, manifest and icon read back intact; the installer installs
# silently; the installed program shows its window, and its messages at the start (the usage for
# "/?", a folder that is not there); its Start-menu shortcut starts it in the user's profile
# folder; the "用 … 打开" entry of folders, drives and a folder's background opens the program on
# that folder (which then converts the folder's files); nothing reaches the host's desktop menus;
# and the uninstaller removes every file, shortcut and registry key that the installer made.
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

# The program's own messages at its start: "/?" shows the usage in a message box and ends; a
# folder that is not there is reported, and the window then opens on the current folder.
if [ -f "$installed/$program_file" ]; then
    installed_program=$(winepath -w "$installed/$program_file")
    mkdir -p "$scratch/start"
    start_folder=$(winepath -w "$scratch/start")
    answer=$(wine "$probe" message "$start_folder" "\"$installed_program\" /?" | tr -d '\r') ||
        fail "the program showed no usage for /?"
    case $answer in
        "用法：$program_file [文件夹]"*$'\n'"exit 0") ;;
        *) fail "/? answered '$answer'" ;;
    esac
    missing='C:\no such folder'
    answer=$(wine "$probe" message "$start_folder" "\"$installed_program\" \"$missing\"" |
        tr -d '\r') || fail "the program did not report the missing folder"
    expected=$(printf '找不到文件夹“%s”。\n\n程序将在当前文件夹中打开。\nwindow %s' "$missing" \
        "$start_folder")
    [ "${answer,,}" = "${expected,,}" ] || fail "a missing folder gave '$answer', not '$expected'"
fi

# The Start-menu shortcut, opened as Explorer opens it, starts the program in the profile folder
# of whoever opens it, never among the program's files.
profile=$(wine cmd /c 'echo %USERPROFILE%' | tr -d '\r')
if [ -f "$start_menu/$shortcut_name.lnk" ]; then
    started_in=$(wine "$probe" start "$(winepath -w "$start_menu/$shortcut_name.lnk")" |
        tr -d '\r') || fail "the Start-menu shortcut did not start the program"
    [ "${started_in,,}" = "${profile,,}" ] ||
        fail "the shortcut starts the program in '$started_in', not in the profile folder '$profile'"
fi

# The context entries: caption, and a command that opens the program on the folder it is given.
# Each is run as Explorer runs it, on a folder of files in mixed case, which the program then
# converts to lower case; a drive's entry gets the drive's root ("X:\" in quotes).
context_caption="用 $shortcut_name 打开"
entry_key() {  # CLASS -> the registry key of its context entry
    printf 'HKLM\\Software\\Classes\\%s\\shell\\%s' "$1" "$uninstall_key"
}
default_value() {  # KEY -> its default value (read by the probe, as reg.exe mangles Chinese)
    { wine "$probe" value "$1" 2>/dev/null || true; } | tr -d '\r'
}
mixed_files=("ReadMe.TXT" "Photo_2024.JPG" "Mixed Case.Docx" "报告.PDF")
make_mixed_folder() {
    rm -rf "$1" && mkdir -p "$1"
    for name in "${mixed_files[@]}"; do printf 'x' >"$1/$name"; done
}
check_converted() {  # FOLDER WHAT
    local listed expected
    listed=$(cd "$1" && ls | LC_ALL=C sort | tr '\n' '|')
    expected=$(printf '%s\n' "${mixed_files[@],,}" | LC_ALL=C sort | tr '\n' '|')
    [ "$listed" = "$expected" ] || fail "$2: the folder holds '$listed', not '$expected'"
}
drive_letter=
for letter in q p o n m l k j; do
    [ -e "$WINEPREFIX/dosdevices/$letter:" ] || { drive_letter=$letter; break; }
done
for class in Directory Drive 'Directory\Background'; do
    caption=$(default_value "$(entry_key "$class")")
    [ "$caption" = "$context_caption" ] || fail "$class: the context entry reads '$caption'"
    command=$(default_value "$(entry_key "$class")\\command")
    [ -n "$command" ] || { fail "$class: no context command"; continue; }
    folder="$scratch/context-${class//\\/-}"
    make_mixed_folder "$folder"
    if [ "$class" = Drive ]; then
        [ -n "$drive_letter" ] || { fail "no free drive letter for the drive entry"; continue; }
        ln -sfn "$folder" "$WINEPREFIX/dosdevices/$drive_letter:"
        argument="${drive_letter^^}:\\"
    else
        argument=$(winepath -w "$folder")
    fi
    command=${command//%1/$argument}
    command=${command//%V/$argument}
    wine "$probe" convert "$command" || fail "$class: the context entry ($command) did not open"
    check_converted "$folder" "$class context entry"
    [ -z "$drive_letter" ] || rm -f "$WINEPREFIX/dosdevices/$drive_letter:"
done

# Nothing of the prefix reaches the host's desktop: the Wine prefix runs without its menu builder
# (WINEDLLOVERRIDES), which would write a menu entry for every shortcut and an "Open with" entry for
# every file type, each naming its prefix, into the host's menus and desktop. Checked before the
# uninstaller, which would take them away again.
host_data=${XDG_DATA_HOME:-$HOME/.local/share}
host_folders=("$host_data/applications" "$host_data/desktop-directories"
    "${XDG_CONFIG_HOME:-$HOME/.config}/menus" "$HOME/Desktop")
for host_folder in "${host_folders[@]}"; do
    if [ -d "$host_folder" ] && grep -rlqsF "$WINEPREFIX" "$host_folder"; then
        fail "the Wine prefix's entries reached the host's desktop in $host_folder"
    fi
done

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
for class in Directory Drive 'Directory\Background'; do
    if wine reg query "$(entry_key "$class")" >/dev/null 2>&1; then
        fail "the $class context entry is still in the registry"
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "The download installs, starts and uninstalls cleanly"
