#!/usr/bin/env bash
# Builds Voxtrel and starts it in its demo setup: a scratch folder of its own
# (demo/ beside the build) holding an example list, so nothing in the
# repository is touched.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
demo="$root/build/demo"
mkdir -p "$demo"
[ -e "$demo/vxtr.lst" ] || cp "$root/scripts/demo/vxtr.lst" "$demo/vxtr.lst"
cd "$demo"
exec "$root/build/voxtrel" "$@"
