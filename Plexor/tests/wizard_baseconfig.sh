#!/bin/sh
# The wizard console's base configuration in data/baseconfig is what the generator makes from data/hwdb now: a
# regeneration into a temporary folder gives the same bytes.
set -u
tool=$1
definitions=$2
stored=$3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$tool" "$definitions" "$folder/made.vp9" || { echo "FAILED: the generator failed"; exit 1; }
cmp "$stored" "$folder/made.vp9" || {
  echo "FAILED: $stored differs from what the generator makes; regenerate it and commit both"
  exit 1
}
echo "the stored base configuration is the generated one"
