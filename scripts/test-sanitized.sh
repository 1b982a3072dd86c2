#!/usr/bin/env bash
# Builds Voxtrel with clang's AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs every test there. Built with clang, the
# undefined behaviour checks also catch a float converted to an integer
# that cannot hold it and an integer cut short or changed in sign by an
# implicit conversion (docs/decisions.md). Any sanitizer report fails the run:
# the process that finds a fault stops at once with a failing status, and
# every AddressSanitizer or leak report (also one from a child process whose
# end no test looks at) is kept in build-asan/sanitizer-logs/ and fails the
# script. (Built together with AddressSanitizer, UndefinedBehaviorSanitizer
# ignores log_path: its reports go to the process's standard error.)
# Needs the packages that scripts/setup.sh --test-tools installs. JOBS sets
# how many compile and test at once (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
logs="$build/sanitizer-logs"

jobs="${JOBS:-$(nproc)}"
# A build-asan/ configured with another compiler starts again with clang.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOXTREL_SANITIZE=ON \
  -DVOXTREL_WERROR="${VOXTREL_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$jobs"

rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$logs/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Only the C library's own leaks are suppressed, each with its reason there.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"

status=0
(cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 600) || status=$?

if compgen -G "$logs/*" >/dev/null; then
  echo "Sanitizer reports:"
  for report in "$logs"/*; do
    echo "== $report"
    cat "$report"
  done
  status=1
fi
exit "$status"
