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

# ser2net, the port server the network port tests and benchmarks start
# themselves, on 127.0.0.1 and ports of their own. Its package would also
# start a service of its own listening on ports 2000 and up; installed here,
# that service stays off (a ser2net installed before is left as it was).
install_port_server() {
  dpkg-query -W -f='${Status}' ser2net 2>/dev/null | grep -q 'install ok installed' && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  if [ -d /run/systemd/system ]; then
    "${sudo[@]}" systemctl mask ser2net.service
    install_missing_packages ser2net
    "${sudo[@]}" systemctl unmask ser2net.service
    "${sudo[@]}" systemctl disable ser2net.service
  else
    install_missing_packages ser2net
    "${sudo[@]}" /etc/init.d/ser2net stop >/dev/null 2>&1 || true
    "${sudo[@]}" update-rc.d ser2net disable >/dev/null 2>&1 || true
  fi
}
