#!/usr/bin/env bash
# Sets up the machine, checks the layout of the C++ files, builds and runs every test: one build with
# AddressSanitizer and UndefinedBehaviorSanitizer that runs every test program (all its tests in one
# process, shuffled) and the fuzz corpora, then the threaded tests (locks, log engine, tracing,
# dispatcher, jobs, application, block objects, unique names, class broker, identifiers, undo, data-objects provider, binary32 reading, validation pass, hardware database,
# project model, properties, DSP data, render thread, executor, action areas) under ThreadSanitizer.
# The sanitizer build also builds the fuzz targets' corpus runners; the program alone is built by scripts/run.sh,
# the benchmarks by their own build (README, Benchmarks): checking their sources here cost a tenth of the
# sanitizer build, which two cores cannot spare.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

echo "== layout of the C++ files"
bash scripts/format.sh --check

echo "== Qt includes"
# Qt is included only on the window layer's Qt side and above it (the device dialogs, the program, its later windows,
# the benchmarks, the fuzz target of the editors' picture decoder, which runs on that side); of the program's folders
# the toolkit-free libraries are checked too.
qt_includes=$({
  git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' ':!Components/Controls/Qt/' \
    ':!Components/VAQPXControls/Qt/' ':!Plexor/' ':!bench/' ':!fuzz/fuzz_editorpictures.cpp' \
    ':!Components/Controls/VAQObjectEditor/Qt/' ':!Components/VAQClientControls/'
  git ls-files -z --cached --others --exclude-standard -- 'Plexor/EditorFrames/Core/*.cpp' \
    'Plexor/EditorFrames/Core/*.h' 'Plexor/WizardFrms/Core/*.cpp' 'Plexor/WizardFrms/Core/*.h'
} |
  xargs -0 -r grep -snE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Qt[A-Za-z0-9]*/|Q[A-Za-z0-9]+>)' || true)
if [ -n "$qt_includes" ]; then
  echo "These files include Qt outside the window layer's Qt side (Components/Controls/Qt):"
  echo "$qt_includes" | sed 's/^/  /'
  exit 1
fi

echo "== includes"
# Tests include downward, the device links include no window library, the model includes the hardware database
# through its port (scripts/test_includes.sh; see the floors in docs/architecture.md).
if ! bad_includes=$(bash scripts/test_includes.sh); then
  echo "$bad_includes"
  exit 1
fi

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
# cheaper to compile and link than full debug information. LLVM's linker links a sanitizer build's
# programs in about a quarter of the CPU time of the GNU linker; on one thread each (the build runs a job per core),
# in a sixth less CPU time than with a thread per core.
configure() { # dir, extra cmake arguments
  local dir=$1; shift
  local link='-fuse-ld=lld -Wl,--threads=1'
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
    "-DCMAKE_EXE_LINKER_FLAGS=$link" "-DCMAKE_SHARED_LINKER_FLAGS=$link" "-DCMAKE_MODULE_LINKER_FLAGS=$link" \
    -DVAQ_BUILD_BENCH=OFF "$@" > /dev/null
}

# Prints how many test runs the test programs of the last CTest run made (a repeated program counts each
# repetition), from their own closing lines.
count_tests() { # build dir
  local log=$1/Testing/Temporary/LastTest.log
  [ -f "$log" ] || return 0
  awk '/^\[==========\] [0-9]+ tests? from .* ran\./ { runs++; tests += $2 }
       END { printf "gtest: %d test runs in %d passes of the test programs\n", tests, runs }' "$log"
}

echo "== address and undefined-behaviour sanitizers: every test"
# CTest runs each test program once, all its tests in one process in a shuffled order (cmake/run_gtest.sh; a
# developer's build repeats them twice, which the sanitizer run leaves out for time), and every fuzz corpus.
configure "$build_root/asan" -DVAQ_SANITIZE=address,undefined -DVAQ_TEST_REPEAT=1
cmake --build "$build_root/asan" -j "$jobs"
ctest --test-dir "$build_root/asan" -j "$jobs" --output-on-failure --timeout 900
count_tests "$build_root/asan"

echo "== thread sanitizer: the threaded tests"
# Only the test programs that hold threaded tests are built, each from the test files that hold a test of the filter
# (CMakeLists.txt, vaq_sources_for_filter); each runs the tests of the filter once, shuffled.
tsan_filter='*Sync*:*Lock*:*Engine*:*Tracing*:*WatchDog*:*LogSink*:*Dispatcher*:*Messages*:*Jobs*:*Threads*:*App*:'\
'*BlockObject*:*UniqueNames*:*ClassBroker*:*Register*:*ItemID*:*Undo*:*DataObjects*:*Binary32*:'\
'*CheckPasses*:*TQueryTest*:*ResourceHashFilledFromManyThreads*:*OldData*:*ValueFilters*:*WizardFilters*:'\
'*ContainerViews*:*StringParserConcurrency*:*CachedAnswersArePublished*:*RuleTypedPortsConnected*:'\
'*ParallelMovesStoreAnEqualCommandOnce*:*ClearingAndAcquiringOnSeveralThreadsStayConsistent*:'\
'*ManagerTest?AfterLoadWork*:*TwoCallersNeverReadEachOthersPotList*:*ProjectJobsThreads*:'\
'*RegistrationsFromEightThreadsAreAllKept*:*RegistrationsFromThreadsKeepTheirOrder*:*QueryCache*:*CastMemo*:'\
'*ThreadedReadersDuringRebuilds*:*ThreadedParameterReadsAndWrites*:*TheExcludedNamesAreFetchedOnceByConcurrentFirstCallers*:'\
'*ActionMgrThreads*:*ActionParamTypes*:*RenderThread*:*AsyncExec*:*PropertySlim*:*ProviderIDTable*:'\
'*ProgressMonModelThreads*:*BitFieldEditDataThreads*:*TimerFixture*:*HighResTimer*:*AudioIDThreads*'
tsan_programs=(VAQUtil Platform VAQServices VAQDataCore VAQDataProperties VAQDataFilters VAQDataIdentifiers VAQDataEdit
  VAQServicesPasses HWDB VAQPXDataBase VAQPXDataWizard VAQPXDataProjectGlobal
  VAQPXDataProjectLogic VAQPXDataProjectTFT VAQPXData VAQDSPData VAQPXLogicFramework VAQControlsCore)
# The socket layer: its state bits and threads.
tsan_filter+=':*CommBits*:*CommObject*:*HandlerQueues*:*UDPSocket*:*TCPSocket*:*BadPeers*'
tsan_programs+=(VAQNetLib)
# CAN blocks on a TCP stream.
tsan_filter+=':*CANStream*'
# The device links.
tsan_filter+=':*DeviceConnection*'
tsan_programs+=(VAQClientComponent)
# Device discovery: the cycle's timer, job, lock and copies.
tsan_filter+=':*DiscoveryCycle*'
# The unit painter's store under the painter's lock.
tsan_filter+=':*CmdStorageLock*'
# The unit edit controller's compatible-parts filter on its service.
tsan_filter+=':*PartsFilterThreads*'
tsan_programs+=(VAQPXControlsCore)
# The I/O signal list's worker jobs.
tsan_programs+=(VAQPXLogicIOUnits)
# The console edit controller's compatible-parts and console-groups tasks on their service.
tsan_filter+=':*ConsoleFilterThreads*'
tsan_programs+=(PlexorEditorFramesCore)
configure "$build_root/tsan" -DVAQ_SANITIZE=thread -DVAQ_TEST_REPEAT=1 "-DVAQ_TEST_FILTER=$tsan_filter"
cmake --build "$build_root/tsan" -j "$jobs" --target "${tsan_programs[@]/%/_tests}"
ctest --test-dir "$build_root/tsan" -j "$jobs" --output-on-failure --timeout 900 \
  -R "^($(IFS='|'; echo "${tsan_programs[*]}"))\$"
count_tests "$build_root/tsan"
