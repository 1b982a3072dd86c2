#!/usr/bin/env bash
# Builds the program and the benchmark into build-bench/ and runs it: the
# program in a pseudo-terminal beside the floor (a trivial ncurses program
# built here) and abook where it is installed, then prints the table.
# Options go to the benchmark: --runs N, --idle-seconds S, --hostile-mb MB.
# Not a test: it asserts nothing; the figures depend on the machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target voxtrel voxtrel-modem-sim voxtrel_bench voxtrel_bench_floor >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/voxtrel_bench" --voxtrel "$build/voxtrel" --floor "$build/bench/voxtrel_bench_floor" \
  --modem-sim "$build/voxtrel-modem-sim" --work "$work" "$@"
