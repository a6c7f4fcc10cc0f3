#!/bin/sh
# Runs the built fuzz targets (build-fuzz/fuzz), each from its seed corpus in
# tests/fuzz/corpus/<target> and its dictionary there (<target>.dict) when there is one, with the
# largest input tests/fuzz/max_len.txt gives for it.
#
#   fuzz.sh [SECONDS]                 each target for SECONDS (default 60), one after another
#   fuzz.sh --total SECONDS [--jobs N]  all targets within SECONDS of wall time in all, N at once
#   fuzz.sh --long SECONDS [--jobs N]   every target for SECONDS, N at once (default: all cores)
#
# Prints one line per target (executions, rate, coverage) and fails on the first crash found.
# Each run is held to one CPU of those this script may use, the runs at once on different ones:
# the kernels the engine targets make per input start a timer thread, and a thread that starts
# and ends on another CPU costs a wake-up there for every input (several times the input's own
# work on a busy machine).
set -eu
cd "$(dirname "$0")/.."

usage() {
    echo "usage: fuzz.sh [SECONDS] | --total SECONDS [--jobs N] | --long SECONDS [--jobs N]" >&2
    exit 64
}
number() {
    case "$1" in
    '' | *[!0-9]*) echo "fuzz.sh: $2 must be a whole number of 1 or more, not '$1'" >&2; exit 64 ;;
    esac
    [ "$1" -ge 1 ] || { echo "fuzz.sh: $2 must be 1 or more" >&2; exit 64; }
}

mode=each
seconds=60
jobs=1
while [ $# -gt 0 ]; do
    case "$1" in
    --help | -h) usage ;;
    --total | --long)
        mode=${1#--}
        [ $# -ge 2 ] || usage
        seconds=$2; number "$seconds" "$1"; shift 2
        [ "$mode" = total ] || jobs=$(nproc)
        ;;
    --jobs)
        [ $# -ge 2 ] || usage
        jobs=$2; number "$jobs" --jobs; shift 2
        ;;
    *) seconds=$1; number "$seconds" SECONDS; shift ;;
    esac
done

targets=""
count=0
for fuzzer in build-fuzz/fuzz/*; do
    [ -x "$fuzzer" ] || continue
    targets="$targets $fuzzer"
    count=$((count + 1))
done
if [ "$count" -eq 0 ]; then
    echo "fuzz.sh: no fuzz targets built (cmake --preset fuzz && cmake --build --preset fuzz)" >&2
    exit 1
fi

# The CPUs this script may run on ("0-3,6" becomes "0 1 2 3 6"); none without taskset.
cpus=""
if command -v taskset >/dev/null 2>&1; then
    allowed=$(taskset -cp $$ 2>/dev/null | sed 's/.*: *//')
    for part in $(echo "$allowed" | tr ',' ' '); do
        case "$part" in
        *-*) cpus="$cpus $(seq "${part%-*}" "${part#*-}" | tr '\n' ' ')" ;;
        *) cpus="$cpus $part" ;;
        esac
    done
fi
# cpu_of N CPU...: the CPU of the Nth run at once (from 0), round the list; nothing for none.
cpu_of() {
    index=$1
    shift
    [ $# -gt 0 ] || return 0
    eval "echo \${$((index % $# + 1))}"
}

each=$seconds
if [ "$mode" = total ]; then
    # Rounds of JOBS targets at once share the wall-time budget.
    rounds=$(((count + jobs - 1) / jobs))
    each=$((seconds / rounds))
    [ "$each" -ge 2 ] || each=2
fi

run_one() {
    fuzzer=$1
    cpu=$2
    name=$(basename "$fuzzer")
    work="build-fuzz/corpus/$name"
    mkdir -p "$work"
    seeds="tests/fuzz/corpus/$name"
    [ -d "$seeds" ] || seeds=""
    dict=""
    [ -f "tests/fuzz/corpus/$name.dict" ] && dict="-dict=tests/fuzz/corpus/$name.dict"
    maxlen=""
    [ -f tests/fuzz/max_len.txt ] &&
        maxlen=$(awk -v n="$name" '$1 == n { print "-max_len=" $2 }' tests/fuzz/max_len.txt)
    log="build-fuzz/$name.log"
    # Crash, slow-unit and leak inputs go beside the build, never into the checkout.
    artifacts="build-fuzz/artifacts"
    mkdir -p "$artifacts"
    pin=""
    [ -z "$cpu" ] || pin="taskset -c $cpu"
    # shellcheck disable=SC2086
    if ! $pin "$fuzzer" -max_total_time="$each" -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$artifacts/$name-" $dict $maxlen \
            "$work" $seeds >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz target $name failed (log: $log; inputs it kept: $artifacts/$name-*)" >&2
        return 1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
    rate=$(( ${runs:-0} / each ))
    printf '%-32s %12s execs %9s/s  cov %6s  (%ss)\n' "$name" "${runs:-?}" "$rate" "${cov:-?}" "$each"
}

status=0
if [ "$jobs" -le 1 ]; then
    for fuzzer in $targets; do
        # shellcheck disable=SC2086
        run_one "$fuzzer" "$(cpu_of 0 $cpus)" || exit 1
    done
else
    failed=build-fuzz/failed
    rm -f "$failed"
    running=0
    for fuzzer in $targets; do
        # shellcheck disable=SC2086
        cpu=$(cpu_of "$running" $cpus)
        ( run_one "$fuzzer" "$cpu" || touch "$failed" ) &
        running=$((running + 1))
        if [ "$running" -ge "$jobs" ]; then
            wait
            running=0
        fi
    done
    wait
    [ ! -f "$failed" ] || status=1
fi
exit $status
