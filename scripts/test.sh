#!/usr/bin/env bash
# Sets up the machine, builds and runs every test: a normal build, an AddressSanitizer +
# UndefinedBehaviorSanitizer build, and the lock and log tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
build_root=${VAQ_BUILD_ROOT:-build}
export CCACHE_DIR=${CCACHE_DIR:-$PWD/$build_root/.ccache}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

configure() { # dir, extra cmake arguments
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@" > /dev/null
}

echo "== normal build"
configure "$build_root/debug"
cmake --build "$build_root/debug" -j "$jobs"
ctest --test-dir "$build_root/debug" -j "$jobs" --output-on-failure --timeout 300

echo "== address and undefined-behaviour sanitizers"
configure "$build_root/asan" -DVAQ_SANITIZE=address,undefined -DVAQ_BUILD_BENCH=OFF
cmake --build "$build_root/asan" -j "$jobs"
ctest --test-dir "$build_root/asan" -j "$jobs" --output-on-failure --timeout 600

echo "== thread sanitizer: locks, log engine, dispatcher, jobs, application, block objects, identifiers, undo"
configure "$build_root/tsan" -DVAQ_SANITIZE=thread -DVAQ_BUILD_BENCH=OFF
cmake --build "$build_root/tsan" -j "$jobs" --target VAQUtil_tests Platform_tests VAQServices_tests VAQData_tests
ctest --test-dir "$build_root/tsan" -j "$jobs" --output-on-failure --timeout 600 \
  -R 'Sync|Lock|Engine|Tracing|WatchDog|LogSink|Dispatcher|Messages|Jobs|Threads|App|BlockObject|UniqueNames|ClassBroker|Register|ItemID|Undo|DataObjects|Binary32'
