#!/usr/bin/env bash
# Sets up the machine, builds and runs every test: one build with AddressSanitizer and
# UndefinedBehaviorSanitizer that runs all tests (with the fuzz corpora), and each test program
# once more shuffled and repeated in one process, then the threaded tests
# (locks, log engine, tracing, dispatcher, jobs, application, block objects, unique names, class
# broker, identifiers, undo, data-objects provider, binary32 reading, validation pass, hardware
# database) under
# ThreadSanitizer. The plain build is compiled by scripts/run.sh; benchmarks and fuzz targets are not
# built here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

echo "== layout of the C++ files"
bash scripts/format.sh --check

jobs=$(nproc)
build_root=${VAQ_BUILD_ROOT:-build}
# The compiler cache lives in the user's cache folder, so a later run on the same machine (also
# from another clone) reuses it.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

# Debug builds with line tables only (-g1): enough for the sanitizers' stack traces, and much
# cheaper to compile and link than full debug information.
configure() { # dir, extra cmake arguments
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
    -DVAQ_BUILD_BENCH=OFF "$@" > /dev/null
}

echo "== address and undefined-behaviour sanitizers: every test"
configure "$build_root/asan" -DVAQ_SANITIZE=address,undefined
cmake --build "$build_root/asan" -j "$jobs"
ctest --test-dir "$build_root/asan" -j "$jobs" --output-on-failure --timeout 600

echo "== every test program once more, shuffled and repeated in one process"
# Tests must not depend on their order or leave state behind for the next run in the process.
find "$PWD/$build_root/asan" -type f -name '*_tests' -perm -u+x -print0 |
  xargs -0 -P "$jobs" -I{} sh -c 'cd "$(dirname "$1")" && VAQ_TEST_MODE=1 timeout 900 "./$(basename "$1")" \
    --gtest_shuffle --gtest_repeat=2 --gtest_brief=1 > "$1.shuffled.log" 2>&1 ||
    { echo "FAILED (shuffled, repeated): $1"; tail -n 60 "$1.shuffled.log"; exit 255; }' _ {}

echo "== thread sanitizer: the threaded tests"
configure "$build_root/tsan" -DVAQ_SANITIZE=thread
cmake --build "$build_root/tsan" -j "$jobs" --target VAQUtil_tests Platform_tests VAQServices_tests \
  VAQDataCore_tests VAQDataFilters_tests VAQDataIdentifiers_tests VAQDataEdit_tests VAQDataPasses_tests HWDB_tests VAQPXData_tests
ctest --test-dir "$build_root/tsan" -j "$jobs" --output-on-failure --timeout 600 \
  -L 'VAQUtil|Platform|VAQServices|VAQDataCore|VAQDataFilters|VAQDataIdentifiers|VAQDataEdit|VAQDataPasses|HWDB|VAQPXData' \
  -R 'Sync|Lock|Engine|Tracing|WatchDog|LogSink|Dispatcher|Messages|Jobs|Threads|App|BlockObject|UniqueNames|ClassBroker|Register|ItemID|Undo|DataObjects|Binary32|THWDBTest|CheckPasses|TQueryTest|ResourceHashFilledFromManyThreads|OldData|ValueFilters|WizardFilters|ContainerViews|StringParserConcurrency|CachedAnswersArePublished|RuleTypedPortsConnected|ParallelMovesStoreAnEqualCommandOnce|ClearingAndAcquiringOnSeveralThreadsStayConsistent|ManagerTest.AfterLoadWork|TwoCallersNeverReadEachOthersPotList|ProjectJobsThreads|RegistrationsFromEightThreadsAreAllKept|RegistrationsFromThreadsKeepTheirOrder|QueryCache|CastMemo'
