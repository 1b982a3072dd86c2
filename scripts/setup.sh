#!/usr/bin/env bash
# Installs what the build needs (Debian 12) and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

# baresip-core: the SIP line's tests run two real SIP phones on loopback.
# file: cpack's search for the libraries the programs link (dpkg-shlibdeps).
# gammu, gnokii-cli, ppp (chat), ofono and dbus-daemon: the AT programs the
# modem simulator is tried against (tests/dialing/simulator_real_clients_test.cpp).
# libcurl and libxml2: voxtrel-import's CardDAV address books; radicale,
# apache2-utils (htpasswd) and openssl: the server its tests read them from.
packages=(g++ cmake make pkg-config libncurses-dev libgtest-dev libgmock-dev libvterm-dev libicu-dev groff-base man-db dpkg-dev
          file python3-vobject abook lintian desktop-file-utils
          gammu gnokii-cli ppp ofono dbus-daemon
          nlohmann-json3-dev baresip-core
          libcurl4-openssl-dev libxml2-dev radicale apache2-utils openssl)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
