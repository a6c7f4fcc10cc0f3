#!/bin/sh
# Sets up the machine, then builds and runs the whole test suite:
#   1. the normal build (g++) and every test,
#   2. the sanitizer build (ASan + UBSan) and every test that needs no real window,
#   3. the fuzz targets (clang libFuzzer), each for a short run.
# FUZZ_SECONDS (default 20) sets the length of each fuzz run; 0 skips fuzzing.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh

JOBS="${JOBS:-$(nproc)}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake --preset default >/dev/null
cmake --build --preset default -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$JOBS"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir build-sanitize --output-on-failure -j "$JOBS" -LE window

FUZZ_SECONDS="${FUZZ_SECONDS:-20}"
if [ "$FUZZ_SECONDS" -gt 0 ]; then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$JOBS"
    ./scripts/fuzz.sh "$FUZZ_SECONDS"
fi
echo "All tests passed."
