#!/usr/bin/env bash
# Builds Voxtrel and runs every test, then builds it again with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/) and runs
# every test there too. Both runs replay the kept inputs of the fuzz
# targets (fuzz/corpus/) through the test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)" --timeout 300)
"$root/scripts/test-sanitized.sh"
