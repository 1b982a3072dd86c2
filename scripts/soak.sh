#!/usr/bin/env bash
# The long soak: the real program in a pseudo-terminal through every screen
# CYCLES times (default 3000; a call with notes and a log record, and a
# redialled busy line, every 25 cycles), checking that its memory and open
# descriptors stay flat. The normal test suite runs a short round of it.
#
#   scripts/soak.sh [CYCLES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
VOXTREL_SOAK=1 VOXTREL_SOAK_CYCLES="${1:-3000}" \
  "$root/build/tests_shell" --gtest_filter='Soak.*'
