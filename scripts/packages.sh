# Debian 12 packages for building, testing and running the tool. The scripts
# that need more (benchmarks, fuzzing, packaging) name them as arguments.
NUBRIC_PACKAGES=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-serialport-dev qt6-svg-dev
  libgtest-dev libgmock-dev
  fonts-dejavu-core desktop-file-utils
)

install_missing_packages() {
  local missing=()
  local package
  for package in "${NUBRIC_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
      || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}
