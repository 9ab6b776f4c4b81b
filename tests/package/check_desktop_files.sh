#!/usr/bin/env bash
# Installs a built tree into a scratch folder as `cmake --install` does and
# checks what desktops read of it: the desktop entry is named by the id of
# the software-centre entry and opens a program file (%f) of the program
# type; the type's shared-mime-info file gives every "*.nubr" that type and
# has an icon; both icons are there as a picture and as PNG at every size of
# the icon theme; the software-centre entry passes appstreamcli's pedantic
# check with nothing to say, carries this version, names the desktop entry,
# the type, where to report a fault and where the source is; and the
# installed tree as a whole passes appstreamcli's check of installed files.
#
#   check_desktop_files.sh <cmake> <build-tree> <project-version>
#
# Exits 77 (skipped) when desktop-file-validate, appstreamcli or
# update-mime-database is missing.
set -euo pipefail
cmake=$1
build=$2
version=$3
type=application/x-nubric-program

for tool in desktop-file-validate appstreamcli update-mime-database; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: not checked"; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
if ! "$cmake" --install "$build" --prefix "$root/usr" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  exit 1
fi
share=$root/usr/share

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# One id: the software-centre entry's, the desktop entry's name, and what the window tells the desktop.
metainfo_files=("$share"/metainfo/*.metainfo.xml)
[ ${#metainfo_files[@]} -eq 1 ] || fail "not one software-centre entry: ${metainfo_files[*]}"
metainfo=${metainfo_files[0]}
id=$(sed -n 's:^ *<id>\(.*\)</id>$:\1:p' "$metainfo")
[ "$metainfo" = "$share/metainfo/$id.metainfo.xml" ] || fail "$metainfo is not named by its id $id"
desktop_files=("$share"/applications/*.desktop)
desktop=$share/applications/$id.desktop
[ "${desktop_files[*]}" = "$desktop" ] || fail "the desktop entry is not $id.desktop alone: ${desktop_files[*]}"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
grep -qx 'Exec=nubric %f' "$desktop" || fail "the desktop entry does not hand the program a file: $(grep '^Exec=' "$desktop")"
grep -Eqx "MimeType=([^;]+;)*${type//\//\\/};([^;]+;)*" "$desktop" || fail "the desktop entry does not name $type"

# The type as the system's database makes it from the installed file.
mime=$share/mime
[ -f "$mime/packages/nubric.xml" ] || fail "no $mime/packages/nubric.xml"
if update-mime-database "$mime" >"$scratch/mime.log" 2>&1; then
  grep -Eq "^[0-9]+:${type}:\*\.nubr(:cs)?$" "$mime/globs2" || fail "*.nubr is not $type: $(cat "$mime/globs2")"
  [ -f "$mime/${type}.xml" ] || fail "update-mime-database made no $type"
else
  fail "update-mime-database: $(cat "$scratch/mime.log")"
fi
# Each icon as its picture and, for those that take no picture, as PNG at each size.
icon=$(sed -n 's/^Icon=//p' "$desktop")
for drawn in "apps/$icon" "mimetypes/${type//\//-}"; do
  [ -f "$share/icons/hicolor/scalable/$drawn.svg" ] || fail "no icon $drawn.svg"
  for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/$drawn.png
    file "$png" | grep -q "PNG image data, $size x $size," || fail "no $size x $size icon $png: $(file "$png")"
  done
done

if [ -f "$metainfo" ]; then
  # Passing is not enough: not even a pedantic remark. AppStream before 1.0
  # (Debian 12's) does not know the developer tag that replaced developer_name yet.
  said=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $said"
  grep -E '^[EWIP]: ' <<<"$said" | grep -Ev '^I: [^ ]+: unknown-tag developer$' | grep -q . \
    && fail "appstreamcli validate --pedantic: $said"
  grep -q '<developer_name>' "$metainfo" && fail "the software-centre entry names its developer the deprecated way"
  grep -Eq '<developer id="[^"]+">' "$metainfo" || fail "the software-centre entry names no developer"
  for kind in homepage bugtracker vcs-browser; do
    grep -Eq "<url type=\"$kind\">https?://[^<]+</url>" "$metainfo" || fail "the software-centre entry has no $kind"
  done
  grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"/>" "$metainfo" \
    || fail "the software-centre entry has no release $version"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "the software-centre entry does not name $id.desktop"
  grep -q "<mediatype>$type</mediatype>" "$metainfo" || fail "the software-centre entry does not name $type"
else
  fail "no $metainfo"
fi
said=$(appstreamcli validate-tree --pedantic --no-net --no-color "$root" 2>&1) || fail "appstreamcli validate-tree: $said"

[ "$failures" -eq 0 ] || exit 1
echo "desktop entry $id.desktop, program file type, icons as pictures and PNG and the software-centre entry installed and valid"
