#!/usr/bin/env bash
# Renews the reference files of the sample hardware definitions (data/hwdb/reference/*_stable.json)
# from the current definitions. Run it on purpose, after checking that a change of the imported
# classes or parts is meant, and commit the renewed files with the definitions:
#     bash scripts/renew_hwdb_reference.sh [build folder]     (default: build/debug)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/debug}"
cmake --build "$build" --target hwdb_import
tool="$build/HWDB/hwdb_import"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$tool" "$here/data/hwdb" "$work/HWInfo.vhi" --reference "$work"
target="$here/data/hwdb/reference"
mkdir -p "$target"
for name in classdef Parts; do
  # Copied beside the stable file first, then renamed over it: the old file stays whole until then.
  cp "$work/${name}_testing.json" "$target/.${name}_stable.json.new"
  mv -f "$target/.${name}_stable.json.new" "$target/${name}_stable.json"
  echo "renewed $target/${name}_stable.json"
done
