#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for SECONDS each, all at once
# (at most 6 at a time), with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, built with clang into build-fuzz/.
#
#   scripts/fuzz.sh SECONDS [TARGET...]      targets: see fuzz/CMakeLists.txt
#
# Each target starts from its kept inputs in fuzz/corpus/TARGET/ and grows a
# working corpus in build-fuzz/corpus/TARGET/. An input that breaks a
# property is written to fuzz/corpus/TARGET/crash-* at once: the normal
# test suite replays every file there, so a finding stays a failing test
# until it is mended. With KEEP=N set, up to N new inputs per target that
# reach code the kept ones do not (the smallest of libFuzzer's merge) are
# added to fuzz/corpus/TARGET/ at the end, so the kept corpora stay small.
# Installs clang (Debian) when it is missing (scripts/setup.sh --test-tools).
# JOBS sets how many compile at once (default: every core). With FUZZ_RUNS
# set, each target runs that many inputs from the seed FUZZ_SEED (default
# 1) instead of for SECONDS: the same inputs on every machine, so a run
# that finds something finds it again wherever it is repeated (CI's pass).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}"
shift
all=(list_file settings_file command_line dial_string key_decoder modem_response log_record contact_file dav_answer)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

"$root/scripts/setup.sh" --test-tools >/dev/null

build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOXTREL_FUZZ=ON >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
pids=()
run() {
  local t="$1"
  mkdir -p "$build/corpus/$t" "$build/logs"
  local budget=(-max_total_time="$seconds")
  [ -z "${FUZZ_RUNS:-}" ] || budget=(-runs="$FUZZ_RUNS" -seed="${FUZZ_SEED:-1}")
  "$build/fuzz/fuzz_$t" "$build/corpus/$t" "$root/fuzz/corpus/$t" \
    "${budget[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -artifact_prefix="$root/fuzz/corpus/$t/" -print_final_stats=1 \
    >"$build/logs/$t.log" 2>&1
}
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge 6 ]; do wait -n || true; done
  run "$t" & pids+=("$!:$t")
done
for entry in "${pids[@]}"; do
  pid="${entry%%:*}" t="${entry#*:}"
  if wait "$pid"; then
    echo "$t: no finding ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$') runs)"
  else
    echo "$t: FINDING, see $build/logs/$t.log and fuzz/corpus/$t/crash-*"
    status=1
  fi
done
if [ -n "${KEEP:-}" ]; then
  for t in "${targets[@]}"; do
    merged="$(mktemp -d)"
    "$build/fuzz/fuzz_$t" -merge=1 "$merged" "$root/fuzz/corpus/$t" "$build/corpus/$t" \
      -max_len=8192 >/dev/null 2>&1 || true
    kept="$(sha1sum "$root/fuzz/corpus/$t"/* | cut -d' ' -f1)"
    added=0
    for f in $(ls -S -r "$merged"); do
      [ "$added" -lt "$KEEP" ] || break
      grep -qx "$f" <<<"$kept" && continue
      cp "$merged/$f" "$root/fuzz/corpus/$t/$f"
      added=$((added + 1))
    done
    rm -rf "$merged"
    echo "$t: $added inputs kept"
  done
fi
exit "$status"
