#!/usr/bin/env bash
# Sets the machine up, builds everything and runs the whole test suite; then builds the tests
# again with AddressSanitizer and UndefinedBehaviorSanitizer (clang, build-sanitize) and runs
# them, and fuzzes each input handler briefly; the game is also killed 20 times mid-play
# (tools/killtest.sh); the routine tests are also built with g++ and its sanitizers, and the
# browser build is played in headless chromium (tools/test-web.sh; GROCER_SKIP_WEB=1 leaves it
# out). Any sanitizer report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
jobs="${GROCER_JOBS:-$(nproc)}"
build="${GROCER_BUILD_DIR:-$root/build}"
# Optimised like the game, without debug info: it is a quarter of the compile time and the suite
# needs none (the sanitized build below keeps line tables for its reports).
cmake --preset ci -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && ctest --output-on-failure -j "$jobs")
# The build stays honest: the lines the newest change touched are formatted, and every source
# file compiles on its own (the batches and the precompiled header would hide a missing include).
bash "$root/tools/check_format.sh"
GROCER_JOBS="$jobs" bash "$root/tools/check_self_contained.sh"
# Sudden death: the game killed at random moments never leaves a damaged or half-changed save.
GROCER_BUILD_DIR="$build" bash "$root/tools/killtest.sh" "${GROCER_KILLTEST_RUNS:-20}"
# The browser build: played in headless chromium, and its fixed-seed dumps compared with the
# desktop build's (its libraries are built once into a cache outside the clone).
[ "${GROCER_SKIP_WEB:-0}" = 1 ] || bash "$root/tools/test-web.sh"

[ "${GROCER_SKIP_SANITIZE:-0}" = 1 ] && exit 0
# One clang build serves both: the sanitized tests and the fuzz targets (their coverage hooks
# cost the tests little and save a third build of the game). Unoptimised: it compiles in half
# the time of -O1, which matters more on a two-core machine than the suite's slower run.
sanitize="${GROCER_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
cmake -S "$root" -B "$sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGROCER_SANITIZE=ON -DGROCER_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -gline-tables-only" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O0 -gline-tables-only" >/dev/null
targets=(grocer_tests)
for source in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$sanitize" -j "$jobs" --target "${targets[@]}"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
# The routine tests once more, built with g++ (the game's own compiler) and the sanitizers: a
# coroutine that g++ miscompiles (it has destroyed a lambda inside a co_await twice) shows only
# there. They need the engine alone, which builds in a minute.
gccsanitize="${GROCER_GCC_SANITIZE_BUILD_DIR:-$root/build-gcc-sanitize}"
cmake -S "$root" -B "$gccsanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGROCER_SANITIZE=ON \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O0 -g1" >/dev/null
cmake --build "$gccsanitize" -j "$jobs" --target grocer_routine_tests
"$gccsanitize/grocer_routine_tests"
# The GL driver stays loaded to the end, so that what it leaves behind can be named (lsan.supp).
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
(cd "$sanitize" && LD_PRELOAD="${driver}" ctest --output-on-failure -j "$jobs")

for source in "$root"/fuzz/*_fuzz.cpp; do
  GROCER_FUZZ_BUILD_DIR="$sanitize" bash "$root/tools/fuzz.sh" "$(basename "$source" _fuzz.cpp)" "${GROCER_FUZZ_SECONDS:-20}"
done
