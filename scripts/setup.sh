#!/usr/bin/env bash
# Installs what the build needs (Debian 12) and builds into build/: every
# target, or only the ones named.
#
#   scripts/setup.sh [--test-tools] [TARGET...]
#
# --test-tools also installs what scripts/test.sh needs beyond the build:
# clang and its sanitizer and fuzzer runtimes, clang-tidy, clang-format.
# VOXTREL_WERROR=ON makes every warning an error (CI); JOBS sets how many
# compile at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

# baresip-core: the SIP line's tests run two real SIP phones on loopback.
# file: cpack's search for the libraries the programs link (dpkg-shlibdeps).
# gammu, gnokii-cli, ppp (chat), ofono and dbus-daemon: the AT programs the
# modem simulator is tried against (tests/dialing/simulator_real_clients_test.cpp).
# libsystemd-dev (sd-bus's header) and python3-dbusmock: the D-Bus lines and
# their test doubles (tests/lines/).
# libcurl and libxml2: voxtrel-import's CardDAV address books; radicale,
# apache2-utils (htpasswd) and openssl: the server its tests read them from.
# tmux: the program is run inside a real tmux (tests/program/).
# valgrind: bench/first_screen_text.sh lists the functions the first screen
# runs with its callgrind.
packages=(g++ cmake make pkg-config libncurses-dev libgtest-dev libgmock-dev libvterm-dev libicu-dev groff-base man-db dpkg-dev
          file python3-vobject abook lintian desktop-file-utils
          gammu gnokii-cli ppp ofono dbus-daemon libsystemd-dev python3-dbusmock tmux
          nlohmann-json3-dev baresip-core valgrind
          libcurl4-openssl-dev libxml2-dev radicale apache2-utils openssl)
if [ "${1:-}" = "--test-tools" ]; then
  shift
  packages+=(clang libclang-rt-14-dev clang-tidy clang-format git)
fi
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

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOXTREL_WERROR="${VOXTREL_WERROR:-OFF}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j"${JOBS:-$(nproc)}" "${targets[@]}"
