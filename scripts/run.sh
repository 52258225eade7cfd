#!/usr/bin/env bash
# Sets up the machine, builds the program (with the hardware database image and the sample project it carries)
# and starts it with the given arguments. Tests, benchmarks and fuzz targets are built by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_root=${VAQ_BUILD_ROOT:-build}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
cmake -S . -B "$build_root/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAQ_LOCK_CHECKS=OFF \
  -DVAQ_BUILD_TESTS=OFF -DVAQ_BUILD_BENCH=OFF > /dev/null
cmake --build "$build_root/release" -j "$(nproc)" --target Plexor
exec "$build_root/release/Plexor/Plexor" "$@"
