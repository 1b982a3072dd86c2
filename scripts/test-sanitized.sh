#!/usr/bin/env bash
# Builds Voxtrel with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test there. Any sanitizer report fails the run:
# the process that finds a fault stops at once with a failing status, and
# every AddressSanitizer or leak report (also one from a child process whose
# end no test looks at) is kept in build-asan/sanitizer-logs/ and fails the
# script. (Built together with AddressSanitizer, UndefinedBehaviorSanitizer
# ignores log_path: its reports go to the process's standard error.)
# Needs the packages that scripts/setup.sh installs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
logs="$build/sanitizer-logs"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOXTREL_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$logs/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Only the C library's own leaks are suppressed, each with its reason there.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"

status=0
(cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 600) || status=$?

if compgen -G "$logs/*" >/dev/null; then
  echo "Sanitizer reports:"
  for report in "$logs"/*; do
    echo "== $report"
    cat "$report"
  done
  status=1
fi
exit "$status"
