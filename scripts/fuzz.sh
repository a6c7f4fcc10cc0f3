#!/bin/sh
# Runs every built fuzz target for SECONDS each (default 60), starting from the seed corpus
# in tests/fuzz/corpus/<target> when there is one. Prints the executions each target ran.
set -eu
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
found=0
for fuzzer in build-fuzz/fuzz/*; do
    [ -x "$fuzzer" ] || continue
    found=1
    name=$(basename "$fuzzer")
    work="build-fuzz/corpus/$name"
    mkdir -p "$work"
    seeds="tests/fuzz/corpus/$name"
    [ -d "$seeds" ] || seeds=""
    log="build-fuzz/$name.log"
    if ! "$fuzzer" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
            "$work" $seeds >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz target $name failed" >&2
        exit 1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    [ -n "$runs" ] || runs=$(grep -o '#[0-9]*' "$log" | tail -n 1 | tr -d '#')
    echo "fuzz $name: ${runs:-?} executions in ${SECONDS_EACH}s"
done
[ "$found" -eq 1 ] || echo "no fuzz targets built"
