#!/usr/bin/env bash
# Installs a built tree into a scratch folder as `cmake --install` does and
# checks what desktops read of it: the desktop entry opens a program file
# (%f) of the program type; the type's shared-mime-info file gives every
# "*.nubr" that type and has an icon; the software-centre entry passes
# appstreamcli's pedantic check with nothing to say, carries this version and
# names the desktop entry and the type; and the installed tree as a whole
# passes appstreamcli's check of installed files.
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

desktop=$share/applications/nubric.desktop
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
[ -f "$share/icons/hicolor/scalable/mimetypes/${type//\//-}.svg" ] || fail "no icon for $type"

metainfo=$share/metainfo/org.nubric.nubric.metainfo.xml
if [ -f "$metainfo" ]; then
  # Passing is not enough: not even a pedantic remark.
  said=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $said"
  grep -Eq '^[EWIP]: ' <<<"$said" && fail "appstreamcli validate --pedantic: $said"
  grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"/>" "$metainfo" \
    || fail "the software-centre entry has no release $version"
  grep -q '<launchable type="desktop-id">nubric.desktop</launchable>' "$metainfo" \
    || fail "the software-centre entry does not name nubric.desktop"
  grep -q "<mediatype>$type</mediatype>" "$metainfo" || fail "the software-centre entry does not name $type"
else
  fail "no $metainfo"
fi
said=$(appstreamcli validate-tree --pedantic --no-net --no-color "$root" 2>&1) || fail "appstreamcli validate-tree: $said"

[ "$failures" -eq 0 ] || exit 1
echo "desktop entry, program file type, its icon and the software-centre entry installed and valid"
