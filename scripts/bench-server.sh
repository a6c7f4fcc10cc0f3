#!/bin/sh
# Load figures of zorbrix-server with wrk on the loopback: requests per second and latency of
# get_last.pl at a few connection counts, on a fresh data folder with a full world list.
#   scripts/bench-server.sh [PROGRAM] [SECONDS]
# PROGRAM defaults to build/bin/zorbrix-server (built if missing); give another build's program
# to compare two versions on the same machine.
set -eu
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
    sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
fi
program="${1:-build/bin/zorbrix-server}"
seconds="${2:-10}"
case "$seconds" in
    ''|*[!0-9]*) echo "bench-server.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 64 ;;
esac
command -v wrk >/dev/null || { echo "bench-server.sh: wrk is missing (scripts/setup.sh installs it)" >&2; exit 1; }
if [ ! -x "$program" ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default --target zorbrix-server
fi

data="$(mktemp -d)"
log="$data/server.log"
# All of wrk's connections come from one address; an older program has no such limit.
limit=""
"$program" --help | grep -q -- --max-per-address && limit="--max-per-address 0"
# shellcheck disable=SC2086
"$program" --data "$data" --port 0 $limit >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$data"' EXIT INT TERM
port=""
for _ in $(seq 300); do
    port="$(sed -n 's/.*listening on .*:\([0-9]*\)$/\1/p' "$log")"
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "bench-server.sh: the server did not start:" >&2; cat "$log" >&2; exit 1; }
base="http://127.0.0.1:$port/cgi-bin"
for i in $(seq 120); do
    curl -s -o /dev/null "$base/set_new.pl?eml=&sc=$((i * 10))&lv=2&rk=Captain&ml=Gold&tm=Starter&hall=rus"
done
echo "== $program, get_last.pl, ${seconds}s per run"
for connections in 1 16 64 256; do
    threads=$((connections < 4 ? connections : 4))
    printf '%4d connections: ' "$connections"
    wrk -t "$threads" -c "$connections" -d "${seconds}s" --latency "$base/get_last.pl" |
        awk '/Requests\/sec/ {rps=$2} /^ +50%/ {p50=$2} /^ +99%/ {p99=$2} /Non-2xx|Socket errors/ {err=err " " $0}
             END {printf "%10s req/s  median %8s  99%% %8s%s\n", rps, p50, p99, err}'
done
