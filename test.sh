#!/usr/bin/env bash
# Builds Zelto and runs every test: installs what is missing, then
#   1. the whole suite under AddressSanitizer, the shipped code it tests also
#      under UndefinedBehaviorSanitizer; this build also compiles and links the
#      benchmarks (benchmarks/), which are run by hand, so that none rots;
#   2. the suites with threads of their own (runtime, stream packet ring, speed
#      test and its steps, network detection, the engine's start, stop, test
#      series and step chains) under ThreadSanitizer. The desktop program and
#      the browser launches stay out of it: Debian's Qt and chromium are not
#      built for ThreadSanitizer.
# The desktop program's tests run in a session like a new machine's (no
# session bus, no runtime folder, an empty home: tests/apps/fresh_session.sh),
# so that what the developer's desktop provides hides no fault.
# Both builds compile in unity batches with -g1, link with mold and go through
# ccache; their test programs load the engine as a shared library, and CTest
# runs each program once (cmake/build_speed.cmake, engine/CMakeLists.txt,
# tests/CMakeLists.txt), to keep a two-core machine's run short.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps

jobs=$(nproc)

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DZELTO_SANITIZE=address,undefined -DZELTO_BUILD_BENCHMARKS=ON
cmake --build build/asan -j "$jobs"

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DZELTO_SANITIZE=thread -DZELTO_BUILD_EXAMPLES=OFF -DZELTO_BUILD_GUI=OFF "-DZELTO_TEST_DIRS=engine/runtime;engine/tests/stream;engine/tests/browse/browser;engine/tests/web_stream;engine/tests/speed;engine/system/detection;engine/api/engine;engine/core/engine_process;engine/core/test_manager;engine/steps/speed;engine/steps/stream;engine/steps/chain"
cmake --build build/tsan -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"

ctest --test-dir build/tsan --output-on-failure -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"
