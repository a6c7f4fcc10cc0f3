#!/bin/sh
# Sets up the machine, checks that every source is formatted, then builds and runs the whole
# test suite:
#   1. the optimised release build (g++, warnings as errors): the tests that need a real window
#      or real-time speed (labels "window" and "realtime"), and one short run of every benchmark;
#   2. the sanitizer build (ASan + UBSan): every other test;
#   3. the fuzz targets (clang libFuzzer), all within FUZZ_SECONDS of wall time (default 120;
#      0 skips fuzzing).
# Each build makes the programs and only the tests it runs. Each stage prints how long it took.
set -eu
cd "$(dirname "$0")/.."

started=$(date +%s)
stage_start=$started
stage() {
    now=$(date +%s)
    echo "== stage '$1' took $((now - stage_start)) s (total $((now - started)) s)"
    stage_start=$now
}

./scripts/setup.sh
stage setup
./scripts/check-format.sh
stage format

JOBS="${JOBS:-$(nproc)}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# The build targets of the tests that ctest's selection (the arguments after the build folder)
# picks; a test that runs a script instead of a program of its own needs only the programs.
test_targets() {
    dir=$1
    shift
    ctest --test-dir "$dir" -N "$@" | sed -n 's/^ *Test *#[0-9]*: *//p' | while read -r name; do
        if ninja -C "$dir" -t query "$name" >/dev/null 2>&1; then echo "$name"; fi
    done
}

# Each build makes the programs and only the tests it runs, so every test program is built once.
cmake --preset release >/dev/null
# shellcheck disable=SC2046
cmake --build --preset release -j "$JOBS" --target programs benchmarks $(test_targets build-release -L "window|realtime")
stage "release build"
ctest --test-dir build-release --output-on-failure -j "$JOBS" -L "window|realtime"
for bench in build-release/bench/*; do
    [ -x "$bench" ] || continue
    # One repetition with the shortest timing proves each benchmark still runs.
    "$bench" --benchmark_min_time=0.001 >"$bench.log" 2>&1 || { cat "$bench.log"; echo "benchmark $bench failed" >&2; exit 1; }
done
stage "release tests and benchmark runs"

cmake --preset sanitize >/dev/null
# shellcheck disable=SC2046
cmake --build --preset sanitize -j "$JOBS" --target programs $(test_targets build-sanitize -LE "window|realtime")
stage "sanitizer build"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir build-sanitize --output-on-failure -j "$JOBS" -LE "window|realtime"
stage "sanitizer tests"

FUZZ_SECONDS="${FUZZ_SECONDS:-120}"
if [ "$FUZZ_SECONDS" -gt 0 ]; then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$JOBS"
    stage "fuzz build"
    ./scripts/fuzz.sh --total "$FUZZ_SECONDS" --jobs "$JOBS"
    stage "fuzz runs"
fi
echo "All tests passed."
