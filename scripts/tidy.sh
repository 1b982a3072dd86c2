#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) on every source file of the
# tree, or of the folders named, and fails on any finding.
#
#   scripts/tidy.sh                       # src tests tools fuzz bench
#   scripts/tidy.sh src/core tests/core   # only these folders
#
# The compile commands come from a clang configuration in build-tidy/
# (CMAKE_EXPORT_COMPILE_COMMANDS; nothing is compiled). A header's findings
# count where the header lives: with folders named, only headers inside
# them are looked at. JOBS sets how many run at once (default: every core).
# Each file's report is kept in build-tidy/tidy-logs/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-tidy"
logs="$build/tidy-logs"
jobs="${JOBS:-$(nproc)}"
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(src tests tools fuzz bench)

# A build-tidy/ configured with another compiler starts again with clang.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

# Headers of src/NAME are reached through the layer's link in the build
# tree (layers/NAME/NAME/), so both spellings of a folder are matched.
alternatives=()
for folder in "${folders[@]}"; do
  folder="${folder%/}"
  alternatives+=("$root/$folder/")
  case "$folder" in
    src) alternatives+=("$build/layers/") ;;
    src/*) layer="${folder#src/}" && alternatives+=("$build/layers/${layer%%/*}/$layer/") ;;
  esac
done
header_filter="^($(IFS='|' && echo "${alternatives[*]}"))"

mapfile -t files < <(python3 - "$build/compile_commands.json" "$root" "${folders[@]}" <<'EOF'
import json, os, sys
database, root, folders = sys.argv[1], sys.argv[2], [f.rstrip("/") for f in sys.argv[3:]]
seen = set()
for entry in json.load(open(database)):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if path not in seen and any(path == f or path.startswith(f + "/") for f in folders):
        seen.add(path)
        print(os.path.join(root, path))
EOF
)
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: no source file in ${folders[*]}" >&2
  exit 1
fi

rm -rf "$logs"
mkdir -p "$logs"
export build logs header_filter root
printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 1 bash -c '
  log="$logs/$(realpath --relative-to="$root" "$1" | tr / _).log"
  status=0
  clang-tidy -p "$build" --quiet --header-filter="$header_filter" "$1" >"$log" 2>&1 || status=$?
  # A crash of clang-tidy itself is a finding too, so no file goes unread.
  [ "$status" -lt 128 ] || echo "$1:1:1: error: clang-tidy ended by signal $((status - 128)) [tidy]" >>"$log"
' tidy

# A header included by many files is reported by each: every finding once.
findings="$build/tidy-findings.txt"
cat "$logs"/*.log | grep -E '^/[^:]+:[0-9]+:[0-9]+: (warning|error):' |
  sed -e "s#^$build/layers/[^/]*/#$root/src/#" -e "s#^$root/##" | sort -u >"$findings" || true
count="$(wc -l <"$findings")"
if [ "$count" -gt 0 ]; then
  cat "$findings"
  echo "tidy: $count findings in ${#files[@]} files of ${folders[*]} (each file's report in $logs/)"
  echo "tidy: by folder:"
  sed -E 's#^((src|tests)/[^/]+|[^/]+)/.*#\1#' "$findings" | sort | uniq -c | sort -rn
  exit 1
fi
echo "tidy: no finding in ${#files[@]} files of ${folders[*]}"
