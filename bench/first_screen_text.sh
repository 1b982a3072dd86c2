#!/usr/bin/env bash
# Makes cmake/first_screen_text.ld, the linker script that lays the program's
# functions that run up to its first screen side by side ahead of the rest of
# its code. The kernel maps a program's pages in blocks of 64 KiB around each
# page it touches, so the few functions the first screen runs, spread over
# the whole code, made all of it resident; together they take two or three
# blocks. Run again after a change that renames or adds much on that way:
# a function the script does not name still works, it only costs its block.
#
# Builds RelWithDebInfo (the package's) and Release into build-bench*/ as
# bench/run.sh does, runs each under callgrind (valgrind) on the list of 300
# entries to its first screen, a bar move and Esc, and lists every function
# of the program that ran. JOBS=N limits the build's parallel jobs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
script="$root/cmake/first_screen_text.ld"
valgrind="$(command -v valgrind)" || { echo "valgrind is needed" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

bench="$root/build-bench"
cmake -S "$root" -B "$bench" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$bench" -j"${JOBS:-$(nproc)}" --target voxtrel voxtrel_bench voxtrel_bench_floor >/dev/null
for type in RelWithDebInfo Release; do
  typed="$bench"
  [[ "$type" == RelWithDebInfo ]] || typed="$root/build-bench-$type"
  cmake -S "$root" -B "$typed" -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$typed" -j"${JOBS:-$(nproc)}" --target voxtrel >"$work/build-$type.log" 2>&1 ||
    { cat "$work/build-$type.log" >&2; exit 1; }
  "$bench/bench/voxtrel_bench" --voxtrel "$typed/voxtrel" --floor "$bench/bench/voxtrel_bench_floor" \
    --work "$work" --only trace --valgrind "$valgrind" --trace-out "$work/trace-$type"
  # callgrind names each function that ran once (fn=); the program's own
  # are those its symbol table defines as code.
  nm --defined-only --format=posix "$typed/voxtrel" | awk '$2 ~ /^[tTwW]$/ { print $1 }' |
    LC_ALL=C sort -u >"$work/defined-$type"
  sed -n 's/^fn=//p' "$work/trace-$type".* | LC_ALL=C sort -u |
    LC_ALL=C comm -12 - "$work/defined-$type" >>"$work/names"
done

{
  printf '/* Made by bench/first_screen_text.sh: the functions that run up to the\n'
  printf '   first screen, ahead of the rest of the code. */\n'
  printf 'SECTIONS\n{\n  .text.first_screen :\n  {\n'
  # Only symbols' names: not valgrind's own ("0x...", "(below main)"). A
  # constructor or destructor is named by its complete-object symbol (C1,
  # D1), which shares the code of the base-object one (C2, D2) that names
  # the section.
  grep -E '^[A-Za-z_][A-Za-z0-9_.$]*$' "$work/names" | sed -E 'p; s/C1([EI])/C2\1/; s/D1Ev/D2Ev/' |
    LC_ALL=C sort -u | sed 's/.*/    *(.text.&)/'
  printf '  }\n}\nINSERT BEFORE .text;\n'
} >"$script"
echo "$(grep -c '\*(' "$script") functions in $script"
