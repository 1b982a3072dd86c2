#!/usr/bin/env bash
# Builds Voxtrel with gcc (build/) and with clang (build-clang/) and runs
# every test under each, then builds it with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/, clang's, with the checks gcc's
# lacks) and runs every test there too. Every run replays the kept inputs
# of the fuzz targets (fuzz/corpus/) through the test suite.
#
# With CI=true (.ci/run) every warning is an error, and before the builds
# the format and the commit subjects are checked; after them clang-tidy
# runs on the whole tree and each fuzz target runs FUZZ_RUNS inputs
# (default 20000, from a fixed seed) from its corpus. Any failure or
# finding fails the run.
#
# JOBS sets how many compile and test at once (default: every core). The
# time of each step is printed at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
ci="${CI:-false}"
export JOBS="$jobs"
export VOXTREL_WERROR=OFF
[ "$ci" = true ] && VOXTREL_WERROR=ON

# Every step runs even when one before it failed (a clang-tidy finding
# should not hide a failing test); the run fails at the end if any did.
times=()
failed=()
step() {
  local name="$1" start=$SECONDS outcome=ok
  shift
  echo "== $name"
  "$@" || { outcome=FAILED && failed+=("$name"); }
  times+=("$(printf '%-28s %5d s  %s' "$name" $((SECONDS - start)) "$outcome")")
}
run_tests() { (cd "$1" && ctest --output-on-failure -j"$jobs" --timeout 300); }
clang_build() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVOXTREL_WERROR="$VOXTREL_WERROR" >/dev/null
  cmake --build "$root/build-clang" -j"$jobs"
}

if [ "$ci" = true ]; then
  step "format check" "$root/scripts/check-format.sh"
  step "commit subjects" "$root/scripts/check-commits.sh"
fi
step "gcc build" "$root/scripts/setup.sh" --test-tools
step "gcc tests" run_tests "$root/build"
step "clang build" clang_build
step "clang tests" run_tests "$root/build-clang"
step "sanitizer build and tests" "$root/scripts/test-sanitized.sh"
if [ "$ci" = true ]; then
  step "clang-tidy" "$root/scripts/tidy.sh"
  # A fixed number of inputs from a fixed seed: the pass is the same on
  # every machine, so what it finds is found again where it is repeated.
  step "fuzz pass" env FUZZ_RUNS="${FUZZ_RUNS:-20000}" FUZZ_SEED=1 \
    "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-5}"
fi

echo "== time of each step ($jobs jobs)"
printf '%s\n' "${times[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
