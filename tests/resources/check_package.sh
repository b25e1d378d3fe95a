#!/usr/bin/env bash
# Builds the .deb with CPack, unpacks it into a scratch root and checks that every installed
# file is there and right: the program, the desktop entry (which hands a folder to the program and
# names the window's class), the icon at every size and as SVG, the AppStream metainfo, the manual
# page, the copyright file and the changelog; the package's name and version; one release date and
# one version in the metainfo, the manual page, the changelog and the Windows version record;
# dependencies computed from the program's shared libraries plus a CJK font, and what the window's
# promises need as recommendations; and that lintian finds no error or warning.
# Usage: check_package.sh BUILD_DIR APP_ID PACKAGE_NAME VERSION RC_FILE "ICON_SIZES"
set -euo pipefail
build=$1
app_id=$2
package=$3
version=$4
rc_file=$5
read -ra icon_sizes <<<"${6//;/ }"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

info=$(dpkg-deb -I "$deb")
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$package" ] || fail "package name is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "package version is '$(field Version)'"
depends=$(field Depends)
# The names of the packages in Depends, one per line, without versions or alternatives.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed -e 's/(.*)//' -e 's/[[:space:]]//g' | grep -v '^$')
for library in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 libicu72 fonts-arphic-uming; do
    grep -qxF "$library" <<<"$depends_names" ||
        fail "Depends lacks $library: '$depends'"$'\n'"$info"
done
recommends=$(field Recommends)
for wanted in qt6-translations-l10n gvfs-backends gvfs-fuse xdg-utils; do
    grep -qw -- "$wanted" <<<"$recommends" || fail "Recommends lacks $wanted: '$recommends'"
done

# Debian's own checker: no error and no warning (informational tags and its note about running
# as root are fine).
if command -v lintian >/dev/null; then
    findings=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null | grep -E '^[EW]: ' || true)
    [ -z "$findings" ] || fail "lintian:"$'\n'"$findings"
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
expect=(
    "usr/bin/orvanta-filecase"
    "usr/share/applications/$app_id.desktop"
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    "usr/share/metainfo/$app_id.metainfo.xml"
    "usr/share/man/man1/$package.1.gz"
    "usr/share/doc/$package/copyright"
    "usr/share/doc/$package/changelog.gz"
)
for size in "${icon_sizes[@]}"; do
    expect+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
[ ${#icon_sizes[@]} -ge 7 ] || fail "only ${#icon_sizes[@]} icon sizes: ${icon_sizes[*]}"
for file in "${expect[@]}"; do
    [ -f "$root/$file" ] || fail "missing from the package: /$file"
done
[ -x "$root/usr/bin/orvanta-filecase" ] || fail "/usr/bin/orvanta-filecase is not executable"
file_type=$(od -An -c -N4 "$root/usr/bin/orvanta-filecase" | tr -d ' ')
[ "$file_type" = "177ELF" ] || fail "/usr/bin/orvanta-filecase is not an ELF program"

# Every file the package installs is one of those above: nothing stray.
unexpected=$(cd "$root" && find . -type f | sed 's|^\./||' | sort |
    grep -vxF -f <(printf '%s\n' "${expect[@]}") || true)
[ -z "$unexpected" ] || fail "unexpected files in the package:"$'\n'"$unexpected"

# The installed entry points at the installed program and icon.
desktop=$root/usr/share/applications/$app_id.desktop
grep -qx "Exec=orvanta-filecase %f" "$desktop" ||
    fail "desktop entry does not hand a folder to orvanta-filecase"
grep -qx "MimeType=inode/directory;" "$desktop" || fail "desktop entry does not open folders"
grep -qx "StartupWMClass=orvanta-filecase" "$desktop" || fail "desktop entry names no window class"
grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry does not name the icon $app_id"
grep -q "<id>$app_id</id>" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "metainfo id is not $app_id"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "metainfo release is not $version"
for size in "${icon_sizes[@]}"; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    dimensions=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dimensions" = "${size}x${size}" ] || fail "$png is $dimensions"
    # Colour type 6: red, green, blue and alpha.
    [ "$(od -An -tu1 -j25 -N1 "$png" | tr -d ' ')" = 6 ] || fail "$png is not RGBA"
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ||
    fail "the scalable icon is not SVG"

# One release: the metainfo, the manual page, the changelog and the version record of the
# Windows program give the same date and version.
metainfo_release=$(grep -o '<release [^>]*>' "$root/usr/share/metainfo/$app_id.metainfo.xml")
release_date=$(sed -n 's/.*date="\([0-9-]*\)".*/\1/p' <<<"$metainfo_release")
[ -n "$release_date" ] || fail "the metainfo release has no date: $metainfo_release"
man_header=$(zcat "$root/usr/share/man/man1/$package.1.gz" | grep -m1 '^\.TH ')
[ "$man_header" = ".TH ORVANTA-FILECASE 1 \"$release_date\" \"$package $version\" \"User Commands\"" ] ||
    fail "the manual page's header '$man_header' is not of $release_date, $version"
changelog=$(zcat "$root/usr/share/doc/$package/changelog.gz")
head -n1 <<<"$changelog" | grep -qF "$package ($version)" ||
    fail "the changelog's entry is not $version: $(head -n1 <<<"$changelog")"
changelog_date=$(sed -n 's/^ -- .*>  //p' <<<"$changelog" | head -n1)
[ "$(date -u -d "$changelog_date" +%F)" = "$release_date" ] ||
    fail "the changelog's date '$changelog_date' is not $release_date"
grep -qF "VALUE \"Comments\", \"build ${release_date//-/}\"" "$rc_file" ||
    fail "the version record's build is not of $release_date: $(grep Comments "$rc_file")"
IFS=. read -r major minor patch _ <<<"$version"
grep -qE "FILEVERSION $major,$minor,$patch,[0-9]+\$" "$rc_file" ||
    fail "the version record's FILEVERSION is not $version: $(grep -m1 FILEVERSION "$rc_file")"
echo "package $(basename "$deb") is complete; Depends: $depends"
