#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format (the
# repository's .clang-format) makes of it; prints the lines that differ.
# Mend with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "format: the files above differ from .clang-format (clang-format -i FILE)" >&2
  exit 1
fi
echo "format: ${#sources[@]} files as .clang-format has them"
