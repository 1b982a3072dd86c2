#!/usr/bin/env bash
# Regenerates the pictures of the screens in docs/screens/ (SVG) from
# scripted runs of the program on the in-memory machine: the main list with
# marks, the options menu, the call window while dialing, the call timer,
# the notes window during a call, the log viewer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/build/voxtrel_screenshots" "$root/docs/screens"
