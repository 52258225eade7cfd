#!/usr/bin/env bash
# Formats every C++ file that git tracks (and every new one it does not ignore) with the layout of
# .clang-format. "format.sh --check" changes nothing: it names each file that differs from the
# layout and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1
# Debian 12's clang-format is version 14; the layout is pinned to what that version writes.
formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
  echo "format.sh: clang-format is not installed (bash scripts/setup.sh installs it)" >&2
  exit 2
fi
mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' |
  while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done)
if [ "$check" -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc)" -n 32 "$formatter" -i
  exit 0
fi
# --dry-run changes nothing and warns once for each place that differs, naming its file.
differing=$(printf '%s\0' "${files[@]}" |
  xargs -0 -r -P "$(nproc)" -n 32 "$formatter" --dry-run 2>&1 |
  sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$differing" ]; then
  echo "These files differ from the layout of .clang-format (bash scripts/format.sh formats them):"
  echo "$differing" | sed 's/^/  /'
  exit 1
fi
echo "format: ${#files[@]} files follow the layout"
