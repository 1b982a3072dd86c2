#!/usr/bin/env bash
# Builds the Debian package of Voxtrel into build/package/ (after building
# everything with scripts/setup.sh) and checks it with lintian. Install it with
#   sudo apt-get install ./build/package/voxtrel_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cd "$root/build"
rm -f "$root"/build/package/voxtrel_*.deb
cpack -G DEB -B "$root/build/package"
package="$(ls "$root"/build/package/voxtrel_*.deb)"
lintian -I --pedantic "$package"
echo "$package"
