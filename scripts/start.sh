#!/usr/bin/env bash
# Builds Voxtrel and starts it in its demo setup: a scratch folder of its own
# (build/demo) holding an example list, so nothing in the repository is
# touched, and the modem simulator standing in for a modem on COM1 (unless
# VOXTREL_COM1 already names a device).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Only the programs: the tests are not needed to run the demo.
"$root/scripts/setup.sh" voxtrel voxtrel-modem-sim voxtrel-import voxtrel-export
demo="$root/build/demo"
mkdir -p "$demo"
[ -e "$demo/vxtr.lst" ] || cp "$root/scripts/demo/vxtr.lst" "$demo/vxtr.lst"
cd "$demo"

if [ -z "${VOXTREL_COM1:-}" ]; then
  rm -f modem.path
  "$root/build/voxtrel-modem-sim" --profile demo --busy-digit 3 --log "$demo/modem.log" >modem.path 2>modem.err &
  sim=$!
  trap 'kill "$sim" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -s modem.path ] && break; sleep 0.1; done
  if [ -s modem.path ]; then export VOXTREL_COM1="$(head -n 1 modem.path)"; fi
fi

"$root/build/voxtrel" "$@"
