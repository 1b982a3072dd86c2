#!/usr/bin/env bash
# Builds the program and the benchmark into build-bench/ and runs it: the
# program in a pseudo-terminal beside the floor (a trivial ncurses program
# built here) and abook where it is installed, then prints the table.
# Options go to the benchmark: --runs N, --idle-seconds S, --hostile-mb MB,
# --only terminals (the bytes per terminal alone), --only calls (the call
# screens' wake-ups per line alone), --only lines (start-up per line chosen). --build-types first: the
# peak memory of the Release, RelWithDebInfo and MinSizeRel builds.
# Not a test: it asserts nothing; the figures depend on the machine. JOBS=N
# limits the build's parallel jobs (all CPUs otherwise).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target voxtrel voxtrel-modem-sim voxtrel_bench voxtrel_bench_floor >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# --build-types: the peak memory of the program built each way, alone.
if [[ "${1:-}" == "--build-types" ]]; then
  shift
  printf '| build | peak memory (VmHWM), Voxtrel | abook | shared libraries mapped |\n|---|---|---|---|\n'
  for type in RelWithDebInfo Release MinSizeRel; do
    typed="$root/build-bench-$type"
    [[ "$type" == RelWithDebInfo ]] && typed="$build"
    cmake -S "$root" -B "$typed" -DCMAKE_BUILD_TYPE="$type" >/dev/null
    cmake --build "$typed" -j"${JOBS:-$(nproc)}" --target voxtrel >/dev/null
    label="$type"
    [[ "$type" == RelWithDebInfo ]] && label="RelWithDebInfo (-Os; the default and the package's)"
    "$build/bench/voxtrel_bench" --voxtrel "$typed/voxtrel" --floor "$build/bench/voxtrel_bench_floor" \
      --work "$work" --only memory --label "$label" "$@"
  done
  exit 0
fi
"$build/bench/voxtrel_bench" --voxtrel "$build/voxtrel" --floor "$build/bench/voxtrel_bench_floor" \
  --modem-sim "$build/voxtrel-modem-sim" --work "$work" "$@"
