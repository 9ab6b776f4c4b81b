#!/usr/bin/env bash
# Makes the Debian packages from a built tree into a scratch folder and checks,
# without installing them:
# - nubric-cli holds the program, its manual page and shell completions, and
#   depends on Qt Core and Qt Serial Port but on no window library;
# - nubric holds the window module, desktop entry, icons, program file type
#   and software-centre entry, depends on the window's Qt libraries and on
#   nubric-cli of its own version;
# - each carries its copyright and changelog and no second licence text, has
#   no maintainer scripts, and satisfies lintian: no error and no warning it
#   does not override;
# - nothing installed has a library search path of its own (RUNPATH);
# - the program of nubric-cli alone runs its subcommands and maps no window
#   library, and with nubric beside it opens the window (offscreen) from the module.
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
cli_packages=("$scratch"/nubric-cli_*.deb)
window_packages=("$scratch"/nubric_*.deb)
all_packages=("$scratch"/*.deb)
if [ ${#cli_packages[@]} -ne 1 ] || [ ${#window_packages[@]} -ne 1 ] || [ ${#all_packages[@]} -ne 2 ]; then
  echo "expected the packages nubric-cli and nubric in $scratch, found: ${all_packages[*]}"
  exit 1
fi
cli=${cli_packages[0]}
window=${window_packages[0]}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# has <package> <file>...: each file is a plain file of the package.
has() {
  local deb=$1 contents file
  shift
  contents=$(dpkg-deb --contents "$deb")
  for file in "$@"; do
    grep -Eq "^-.* ${file//./\\.}\$" <<<"$contents" || fail "$(basename "$deb") has no $file"
  done
}

cli_contents=$(dpkg-deb --contents "$cli")
window_contents=$(dpkg-deb --contents "$window")
grep -Eq '^-rwxr-xr-x .* \./usr/bin/nubric$' <<<"$cli_contents" || fail "no executable ./usr/bin/nubric in nubric-cli"
grep -Eq '^-.* \./usr/lib/([^/]+/)?nubric/nubric-window\.so$' <<<"$window_contents" \
  || fail "no window module ./usr/lib/.../nubric/nubric-window.so in nubric"
has "$cli" ./usr/share/doc/nubric-cli/copyright \
           ./usr/share/doc/nubric-cli/changelog.Debian.gz \
           ./usr/share/man/man1/nubric.1.gz \
           ./usr/share/bash-completion/completions/nubric \
           ./usr/share/zsh/vendor-completions/_nubric \
           ./usr/share/fish/vendor_completions.d/nubric.fish
has "$window" ./usr/share/applications/org.nubric.nubric.desktop \
              ./usr/share/icons/hicolor/scalable/apps/nubric.svg \
              ./usr/share/icons/hicolor/scalable/mimetypes/application-x-nubric-program.svg \
              ./usr/share/mime/packages/nubric.xml \
              ./usr/share/metainfo/org.nubric.nubric.metainfo.xml \
              ./usr/share/doc/nubric/copyright \
              ./usr/share/doc/nubric/changelog.Debian.gz
for size in 16 22 24 32 48 64 128 256; do
  has "$window" ./usr/share/icons/hicolor/${size}x${size}/apps/nubric.png \
                ./usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-nubric-program.png
done
# The window's files stay out of the command line's package, and the other way round.
grep -Eq 'nubric-window\.so|/applications/|/icons/|/metainfo/' <<<"$cli_contents" \
  && fail "nubric-cli holds the window's files"
grep -Eq '/usr/bin/|/man1/|completion' <<<"$window_contents" && fail "nubric holds the command line's files"
# The copyright file names the licence; its whole text is the system's own.
grep -Eq '/LICENSE$' <<<"$cli_contents$window_contents" && fail "a package carries a second licence text"

[ -n "$(dpkg-deb --field "$cli" Homepage)" ] || fail "no Homepage field"
for deb in "$cli" "$window"; do
  name=$(basename "$deb")
  grep -Eq '^[^<>]+ <[^@<> ]+@[^@<> ]+>$' <<<"$(dpkg-deb --field "$deb" Maintainer)" \
    || fail "$name: no maintainer with an address"
  # The module is loaded by its path: nothing for ldconfig, so no scripts at all.
  dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Eq '(preinst|postinst|prerm|postrm)$' \
    && fail "$name has maintainer scripts"
  package_version=$(dpkg-deb --field "$deb" Version)
  [[ $package_version == "$version".* || $package_version == "$version" ]] \
    || fail "$name: version $package_version is not the project's $version"
done
[ "$(dpkg-deb --field "$cli" Description | head -1)" != "$(dpkg-deb --field "$window" Description | head -1)" ] \
  || fail "the two packages have one summary"

# The sanitizer runtimes of a test build may be listed too: only these must be, or not be.
depends() { dpkg-deb --field "$1" Depends | tr ',|' '\n\n' | awk '{print $1}'; }
for library in libqt6serialport6 libqt6core6; do
  grep -Eqx "${library}(t64)?" <<<"$(depends "$cli")" || fail "nubric-cli: Depends lacks $library"
done
for library in libqt6widgets6 libqt6gui6 libqt6svg6; do
  grep -Eqx "${library}(t64)?" <<<"$(depends "$cli")" && fail "nubric-cli depends on $library"
  # The window's libraries come from the module, which dpkg-shlibdeps must have read.
  grep -Eqx "${library}(t64)?" <<<"$(depends "$window")" || fail "nubric: Depends lacks $library"
done
cli_version=$(dpkg-deb --field "$cli" Version)
grep -Eq "(^|, )nubric-cli \\(= ${cli_version//./\\.}\\)(,|$)" <<<"$(dpkg-deb --field "$window" Depends)" \
  || fail "nubric does not depend on nubric-cli (= $cli_version): $(dpkg-deb --field "$window" Depends)"

# lintian: no error and no warning that a package does not override with its
# reason. A tree built without optimisation cannot have fortified functions, so
# that one tag is not asked of it (the release build has them).
if command -v lintian >/dev/null; then
  suppress=()
  case $build_type in
    Release|RelWithDebInfo|MinSizeRel) ;;
    *) suppress=(--suppress-tags hardening-no-fortify-functions) ;;
  esac
  for deb in "$cli" "$window"; do
    if ! lintian --pedantic --fail-on error,warning "${suppress[@]}" "$deb" >"$scratch/lintian.log" 2>&1; then
      fail "lintian $(basename "$deb"): $(grep -E '^[EW]: ' "$scratch/lintian.log" || cat "$scratch/lintian.log")"
    fi
  done
else
  echo "lintian is not installed: the packages are not linted"
fi

# The command line's package alone: its program runs the subcommands, maps no window library.
dpkg-deb -x "$cli" "$scratch/root"
program=$scratch/root/usr/bin/nubric
if readelf -d "$program" | grep -Eq 'NEEDED.*libQt6(Gui|Widgets)'; then
  fail "the program links a window library"
fi
[ "$(env -u DISPLAY -u QT_QPA_PLATFORM "$program" --version)" = "nubric $version" ] || fail "nubric --version"
env -u DISPLAY -u QT_QPA_PLATFORM "$program" ports --names >/dev/null || fail "nubric ports --names"

# With the window's package: the module beside the program's folder opens the window.
dpkg-deb -x "$window" "$scratch/root"
while IFS= read -r -d '' file; do
  if readelf -d "$file" 2>/dev/null | grep -Eq '\((RUNPATH|RPATH)\)'; then
    fail "${file#"$scratch/root"} has a library search path: $(readelf -d "$file" | grep -E 'R(UN)?PATH')"
  fi
done < <(find "$scratch/root" -type f \( -name '*.so' -o -perm -u+x \) -print0)
QT_QPA_PLATFORM=offscreen "$program" >"$scratch/window.log" 2>&1 &
started=$!
opened=no
for _ in $(seq 100); do
  if grep -q "$scratch/root/usr/lib/.*nubric-window.so" "/proc/$started/maps" 2>/dev/null \
     && grep -q libQt6Widgets "/proc/$started/maps" 2>/dev/null; then
    opened=yes
    break
  fi
  kill -0 "$started" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$started" 2>/dev/null || { opened=no; cat "$scratch/window.log"; }
kill "$started" 2>/dev/null || true
wait "$started" 2>/dev/null || true
[ "$opened" = yes ] || fail "the unpacked program did not open its window from its module"

if [ "$failures" -ne 0 ]; then
  for deb in "$cli" "$window"; do
    echo "== dpkg-deb --info $(basename "$deb")"
    dpkg-deb --info "$deb"
    echo "== dpkg-deb --contents $(basename "$deb")"
    dpkg-deb --contents "$deb"
  done
  exit 1
fi
echo "$(basename "$cli") and $(basename "$window"): the command line without window libraries, the window with its module, desktop entry, icons as pictures and PNG, program file type and software-centre entry, each with copyright and changelog, no second licence, no search path, no maintainer scripts, lintian satisfied; the window opens from the module"
