#!/usr/bin/env bash
# Fuzzes one input handler of the game with libFuzzer for SECONDS seconds:
#   tools/fuzz.sh scene_loader|prefs_store|script_parser|command_line|recording_file SECONDS
# The targets are built with clang++-14 in build-fuzz (GROCER_FUZZ_BUILD_DIR to use another
# folder, e.g. the sanitized build CI makes). It starts from the seeds and regression inputs in
# fuzz/corpus/TARGET; inputs it finds go to the build folder, never into the repository. A crash
# stops it with the path of the input that caused it: add that file to fuzz/corpus/TARGET and a
# test of the fault to the normal suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS   (targets: $(ls "$root/fuzz" | sed -n 's/_fuzz\.cpp$//p' | tr '\n' ' '))" >&2
  exit 2
fi
target=$1 seconds=$2
if [ ! -f "$root/fuzz/${target}_fuzz.cpp" ]; then
  echo "tools/fuzz.sh: no fuzz target '$target' (fuzz/${target}_fuzz.cpp)" >&2
  exit 2
fi
build="${GROCER_FUZZ_BUILD_DIR:-$root/build-fuzz}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGROCER_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target "${target}_fuzz" >/dev/null

found="$build/fuzz-corpus/$target"
crashes="$build/fuzz-crashes/$target"
mkdir -p "$found" "$crashes"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# The targets write their files under the temp folder: in memory, where there is one.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
echo "fuzzing $target for ${seconds}s"
if ! "$build/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$found" "$root/fuzz/corpus/$target" 2>"$build/fuzz-$target.log"; then
  tail -n 60 "$build/fuzz-$target.log" >&2
  echo "tools/fuzz.sh: $target failed; the input is in $crashes/ (add it to fuzz/corpus/$target and a test)" >&2
  exit 1
fi
grep -E "stat::number_of_executed_units|cov:" "$build/fuzz-$target.log" | tail -n 2
