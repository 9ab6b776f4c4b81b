#!/usr/bin/env bash
# Makes the Debian package from a built tree into a scratch folder and checks,
# without installing it, that it holds the program, the window module,
# desktop entry, icons, program file type, software-centre entry, licence,
# copyright, changelog, manual page and shell completions, that it depends
# on the Qt libraries the program and the module link, that it has no
# maintainer scripts, that lintian finds no error and no warning the package
# does not override, and that the program as unpacked finds its module and
# opens the window (offscreen), while it links no window library.
#
#   check_package.sh <cpack> <build-tree> <project-version> [<build-type>]
#
# Exits 77 (skipped) when dpkg-deb is missing; dpkg-shlibdeps missing is a
# failure; lintian missing is said and not checked.
set -euo pipefail
cpack=$1
build=$2
version=$3
build_type=${4:-}

command -v dpkg-deb >/dev/null || { echo "dpkg-deb is missing: not checked"; exit 77; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
shopt -s nullglob
packages=("$scratch"/*.deb)
if [ ${#packages[@]} -ne 1 ]; then
  echo "expected one package in $scratch, found ${#packages[@]}"
  exit 1
fi
deb=${packages[0]}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

contents=$(dpkg-deb --contents "$deb")
grep -Eq '^-rwxr-xr-x .* \./usr/bin/nubric$' <<<"$contents" \
  || fail "no executable ./usr/bin/nubric"
grep -Eq '^-.* \./usr/lib/([^/]+/)?nubric/nubric-window\.so$' <<<"$contents" \
  || fail "no window module ./usr/lib/.../nubric/nubric-window.so"
for file in ./usr/share/applications/nubric.desktop \
            ./usr/share/icons/hicolor/scalable/apps/nubric.svg \
            ./usr/share/icons/hicolor/scalable/mimetypes/application-x-nubric-program.svg \
            ./usr/share/mime/packages/nubric.xml \
            ./usr/share/metainfo/org.nubric.nubric.metainfo.xml \
            ./usr/share/doc/nubric/LICENSE \
            ./usr/share/doc/nubric/copyright \
            ./usr/share/doc/nubric/changelog.Debian.gz \
            ./usr/share/man/man1/nubric.1.gz \
            ./usr/share/bash-completion/completions/nubric \
            ./usr/share/zsh/vendor-completions/_nubric \
            ./usr/share/fish/vendor_completions.d/nubric.fish; do
  grep -Eq "^-.* ${file//./\\.}\$" <<<"$contents" || fail "no $file"
done

[ "$(dpkg-deb --field "$deb" Package)" = nubric ] || fail "package name is not nubric"
[ -n "$(dpkg-deb --field "$deb" Homepage)" ] || fail "no Homepage field"
grep -Eq '^[^<>]+ <[^@<> ]+@[^@<> ]+>$' <<<"$(dpkg-deb --field "$deb" Maintainer)" || fail "no maintainer with an address"
# The module is loaded by its path: nothing for ldconfig, so no scripts at all.
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Eq '(preinst|postinst|prerm|postrm)$' \
  && fail "the package has maintainer scripts"
package_version=$(dpkg-deb --field "$deb" Version)
[[ $package_version == "$version".* || $package_version == "$version" ]] \
  || fail "version $package_version is not the project's $version"

# The sanitizer runtimes of a test build may be listed too: only these must be.
depends=$(dpkg-deb --field "$deb" Depends | tr ',|' '\n\n' | awk '{print $1}')
# The window's libraries come from the module, which dpkg-shlibdeps must have read too.
for library in libqt6widgets6 libqt6gui6 libqt6svg6 libqt6serialport6 libqt6core6; do
  grep -Eqx "${library}(t64)?" <<<"$depends" || fail "Depends lacks $library"
done

# lintian: no error and no warning that the package does not override with its
# reason. A tree built without optimisation cannot have fortified functions, so
# that one tag is not asked of it (the release build has them).
if command -v lintian >/dev/null; then
  suppress=()
  case $build_type in
    Release|RelWithDebInfo|MinSizeRel) ;;
    *) suppress=(--suppress-tags hardening-no-fortify-functions) ;;
  esac
  if ! lintian --pedantic --fail-on error,warning "${suppress[@]}" "$deb" >"$scratch/lintian.log" 2>&1; then
    fail "lintian: $(grep -E '^[EW]: ' "$scratch/lintian.log" || cat "$scratch/lintian.log")"
  fi
else
  echo "lintian is not installed: the package is not linted"
fi

# The program as installed, unpacked: headless it maps no window library, and
# without a subcommand it finds the module beside its own folder and opens the window.
dpkg-deb -x "$deb" "$scratch/root"
program=$scratch/root/usr/bin/nubric
if readelf -d "$program" | grep -Eq 'NEEDED.*libQt6(Gui|Widgets)'; then
  fail "the program links a window library"
fi
[ "$(env -u DISPLAY -u QT_QPA_PLATFORM "$program" --version)" = "nubric $version" ] || fail "nubric --version"
QT_QPA_PLATFORM=offscreen "$program" >"$scratch/window.log" 2>&1 &
window=$!
opened=no
for _ in $(seq 100); do
  if grep -q "$scratch/root/usr/lib/.*nubric-window.so" "/proc/$window/maps" 2>/dev/null \
     && grep -q libQt6Widgets "/proc/$window/maps" 2>/dev/null; then
    opened=yes
    break
  fi
  kill -0 "$window" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$window" 2>/dev/null || { opened=no; cat "$scratch/window.log"; }
kill "$window" 2>/dev/null || true
wait "$window" 2>/dev/null || true
[ "$opened" = yes ] || fail "the unpacked program did not open its window from its module"

if [ "$failures" -ne 0 ]; then
  echo "== dpkg-deb --info"
  dpkg-deb --info "$deb"
  echo "== dpkg-deb --contents"
  echo "$contents"
  exit 1
fi
echo "$(basename "$deb"): program, window module, desktop entry, icons, program file type, software-centre entry, licence, copyright, changelog, manual page, completions and Qt dependencies present, no maintainer scripts, lintian satisfied; the window opens from the module"
