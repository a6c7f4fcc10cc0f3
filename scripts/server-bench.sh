#!/bin/sh
# Throughput of zorbrix-server on loopback, measured with wrk: requests per second of
# get_last.pl and set_new.pl for one and for three server processes, on SQLite and on
# PostgreSQL, side by side. PostgreSQL is a throwaway cluster of this run's own (unix socket in a
# private folder, removed afterwards; run as "nobody" when this script runs as root).
#   scripts/server-bench.sh [SECONDS]      default 5 seconds per measurement
# Environment: BUILD_DIR (default build-release, built when missing), CONNECTIONS (default 32,
# spread over the processes), THREADS (wrk threads in all, default 4).
set -eu
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:-5}"
BUILD_DIR="${BUILD_DIR:-build-release}"
CONNECTIONS="${CONNECTIONS:-32}"
THREADS="${THREADS:-4}"
case "$SECONDS_EACH" in ''|*[!0-9]*) echo "usage: $0 [SECONDS]  (a whole number of seconds)" >&2; exit 64 ;; esac

command -v wrk >/dev/null || { echo "wrk is missing: run scripts/setup.sh" >&2; exit 1; }
PG_BIN=""
for v in 17 16 15 14 13; do
    [ -x "/usr/lib/postgresql/$v/bin/initdb" ] && { PG_BIN="/usr/lib/postgresql/$v/bin"; break; }
done
[ -n "$PG_BIN" ] || { echo "PostgreSQL is missing: run scripts/setup.sh" >&2; exit 1; }

if [ ! -x "$BUILD_DIR/bin/zorbrix-server" ]; then
    cmake --preset release >/dev/null
    cmake --build "$BUILD_DIR" --target zorbrix-server
fi
SERVER="$(pwd)/$BUILD_DIR/bin/zorbrix-server"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/zorbrix-bench-XXXXXX")"
AS_OWNER=""
if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$WORK"
    AS_OWNER="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
fi
SERVER_PIDS=""
cleanup() {
    for pid in $SERVER_PIDS; do kill "$pid" 2>/dev/null || true; done
    for pid in $SERVER_PIDS; do wait "$pid" 2>/dev/null || true; done
    [ -d "$WORK/pg" ] && (cd "$WORK" && $AS_OWNER "$PG_BIN/pg_ctl" -D "$WORK/pg" -m immediate -w stop >/dev/null 2>&1) || true
    rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

# Durability as a real deployment would have it: fsync stays on.
(cd "$WORK" && $AS_OWNER "$PG_BIN/initdb" -D "$WORK/pg" -U zorbrix -A trust -E UTF8 --locale=C \
    --no-instructions >"$WORK/initdb.log" 2>&1) || { cat "$WORK/initdb.log"; exit 1; }
cat >>"$WORK/pg/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$WORK'
port = 5432
max_connections = 200
CONF
(cd "$WORK" && $AS_OWNER "$PG_BIN/pg_ctl" -D "$WORK/pg" -l "$WORK/pg/server.log" -w start >/dev/null)
SOCKET="$(printf '%s' "$WORK" | sed 's|/|%2F|g')"

cat >"$WORK/post.lua" <<'LUA'
-- Each request posts a new score, spread over a wide range so that places vary.
local n = 0
request = function()
    n = n + 1
    local score = (n * 7919 + math.random(0, 1000)) % 1000000
    return wrk.format("GET", "/cgi-bin/set_new.pl?eml=&sc=" .. score ..
        "&lv=2&rk=Captain&ml=Gold&tm=Starter&hall=rus")
end
LUA

# start_servers COUNT DATA_DIR [DATABASE_URL]: starts COUNT processes, their ports in PORTS.
start_servers() {
    PORTS=""
    SERVER_PIDS=""
    i=0
    while [ "$i" -lt "$1" ]; do
        out="$WORK/server-$i.out"
        if [ -n "${3:-}" ]; then
            "$SERVER" --data "$2" --port 0 --database "$3" --pool 8 >"$out" 2>"$WORK/server-$i.err" &
        else
            "$SERVER" --data "$2" --port 0 >"$out" 2>"$WORK/server-$i.err" &
        fi
        SERVER_PIDS="$SERVER_PIDS $!"
        tries=0
        until grep -q "listening on" "$out" 2>/dev/null; do
            tries=$((tries + 1))
            [ "$tries" -lt 100 ] || { cat "$WORK/server-$i.err"; exit 1; }
            sleep 0.1
        done
        PORTS="$PORTS $(sed -n 's/.*:\([0-9]*\)$/\1/p' "$out")"
        i=$((i + 1))
    done
}

stop_servers() {
    for pid in $SERVER_PIDS; do kill "$pid" 2>/dev/null || true; done
    for pid in $SERVER_PIDS; do wait "$pid" 2>/dev/null || true; done
    SERVER_PIDS=""
}

# measure PATH [SCRIPT]: one wrk per process at once, the connections split among them; prints
# the summed requests per second and the failed answers.
measure() {
    count=$(echo $PORTS | wc -w)
    conns=$((CONNECTIONS / count)); [ "$conns" -ge 1 ] || conns=1
    threads=$((THREADS / count)); [ "$threads" -ge 1 ] || threads=1
    [ "$threads" -le "$conns" ] || threads=$conns
    wpids=""
    for port in $PORTS; do
        if [ -n "${2:-}" ]; then
            wrk -t"$threads" -c"$conns" -d"${SECONDS_EACH}s" -s "$2" "http://127.0.0.1:$port$1" >"$WORK/wrk-$port.txt" &
        else
            wrk -t"$threads" -c"$conns" -d"${SECONDS_EACH}s" "http://127.0.0.1:$port$1" >"$WORK/wrk-$port.txt" &
        fi
        wpids="$wpids $!"
    done
    for pid in $wpids; do wait "$pid"; done
    for port in $PORTS; do cat "$WORK/wrk-$port.txt"; done | awk '
        /^Requests\/sec:/ { rate += $2 }
        /Non-2xx or 3xx responses:/ { bad += $NF }
        /Socket errors:/ { bad += 0 }
        END { printf "%10.0f %6d", rate, bad }'
}

printf '%-11s %9s %12s %6s %12s %6s\n' "store" "processes" "get_last/s" "fail" "set_new/s" "fail"
n=0
for store in SQLite PostgreSQL; do
    for procs in 1 3; do
        n=$((n + 1))
        data="$WORK/data-$n"
        mkdir -p "$data"
        url=""
        if [ "$store" = PostgreSQL ]; then
            (cd "$WORK" && $AS_OWNER "$PG_BIN/createdb" -h "$WORK" -U zorbrix "bench_$n")
            url="postgresql:///bench_$n?host=$SOCKET&user=zorbrix"
        fi
        start_servers "$procs" "$data" "$url"
        # set_new first, so that get_last then reads a list that has results in it.
        post="$(measure /cgi-bin/set_new.pl "$WORK/post.lua")"
        last="$(measure /cgi-bin/get_last.pl)"
        stop_servers
        printf '%-11s %9d %s %s\n' "$store" "$procs" "$last" "$post" |
            awk '{ printf "%-11s %9d %12s %6s %12s %6s\n", $1, $2, $3, $4, $5, $6 }'
    done
done
echo "wrk: $CONNECTIONS connections and $THREADS threads in all, ${SECONDS_EACH} s per figure; loopback; $(nproc) cores"
