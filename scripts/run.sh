#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the program with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_root=${VAQ_BUILD_ROOT:-build}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
cmake -S . -B "$build_root/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAQ_LOCK_CHECKS=OFF > /dev/null
cmake --build "$build_root/release" -j "$(nproc)"
exec "$build_root/release/Plexor/Plexor" "$@"
