#!/bin/bash
# Runs Zorbrix playing (the game itself and the level viewer, each on the starter pack's first
# level with the autopilot at the paddle) and a peer brick-breaker (lbreakout2 at its menu) side by
# side on a private Xvfb, in interleaved rounds, and prints one table for each: CPU %, the X
# server's CPU %, resident memory, threads, time until the window is mapped and ticks per
# second, each with the Zorbrix / peer ratio (min and median over the rounds).
#
#   scripts/compare.sh [--rounds N] [--seconds S] [--present software|renderer] [--viewer FILE]
#                      [--game FILE]
#
# --viewer and --game run other builds of zorbrix-view and zorbrix (older ones, to see what a
# change bought). The game runs with its own empty folders for data, options and its lock.
#
# The peer is installed from Debian when it is missing. Both run without sound
# (SDL_AUDIODRIVER=dummy) so that the figures compare drawing, not mixers.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=3
seconds=6
present=""
viewer=build/bin/zorbrix-view
game=build/bin/zorbrix
while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) rounds="${2:?--rounds needs a number}"; shift 2 ;;
        --seconds) seconds="${2:?--seconds needs a number}"; shift 2 ;;
        --present) present="${2:?--present needs software or renderer}"; shift 2 ;;
        --viewer) viewer="${2:?--viewer needs a file}"; shift 2 ;;
        --game) game="${2:?--game needs a file}"; shift 2 ;;
        --help | -h) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "compare.sh: unknown argument $1 (allowed: --rounds N, --seconds S, --present software|renderer, --viewer FILE, --game FILE)" >&2; exit 2 ;;
    esac
done
case "$rounds$seconds" in *[!0-9]*) echo "compare.sh: --rounds and --seconds take whole numbers" >&2; exit 2 ;; esac
[ "$rounds" -ge 1 ] && [ "$seconds" -ge 2 ] || { echo "compare.sh: at least 1 round of 2 seconds" >&2; exit 2; }
case "$present" in "" | software | renderer) ;; *) echo "compare.sh: --present takes software or renderer" >&2; exit 2 ;; esac

pack=build/bin/Resource/Starter.ig
[ -x "$viewer" ] || { echo "compare.sh: build first ($viewer is missing)" >&2; exit 1; }
[ -x "$game" ] || { echo "compare.sh: build first ($game is missing)" >&2; exit 1; }
[ -f "$pack" ] || { echo "compare.sh: $pack is missing (the build makes it)" >&2; exit 1; }
peer=$(command -v lbreakout2 || true)
[ -n "$peer" ] || peer=/usr/games/lbreakout2
if [ ! -x "$peer" ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get install -y -q --no-install-recommends lbreakout2 >&2
fi
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A private X server on the first free display number it finds.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "compare.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
[ -n "$present" ] && export ZORBRIX_PRESENT="$present"
# The game keeps its files, options and lock in folders of its own here.
mkdir -p "$work/data" "$work/config" "$work/run"
chmod 700 "$work/run"
export XDG_DATA_HOME="$work/data" ZORBRIX_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work/run"

ticks_per_second() { getconf CLK_TCK; }
hz=$(ticks_per_second)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
status_field() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
now_ms() { date +%s%3N; }

# One run: NAME TITLE COMMAND...; appends "cpu xcpu rss_kib threads map_ms tps" to $work/NAME.
measure() {
    local name=$1 title=$2
    shift 2
    local out="$work/$name.out"
    local start
    start=$(now_ms)
    "$@" >"$out" 2>&1 &
    local pid=$!
    local mapped=""
    for _ in $(seq 2000); do
        if xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; then
            mapped=$(($(now_ms) - start))
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.005
    done
    [ -n "$mapped" ] || { echo "compare.sh: $name never mapped its window" >&2; cat "$out" >&2; exit 1; }
    sleep 2  # past the start-up work (the game also skips its intro and starts the level)
    local c0 x0 t0 c1 x1 t1
    c0=$(cpu_ticks "$pid")
    x0=$(cpu_ticks "$xvfb_pid")
    t0=$(now_ms)
    local l0
    l0=$(wc -l <"$out")
    sleep "$seconds"
    c1=$(cpu_ticks "$pid")
    x1=$(cpu_ticks "$xvfb_pid")
    t1=$(now_ms)
    local l1
    l1=$(wc -l <"$out")
    local rss threads
    rss=$(status_field "$pid" VmRSS)
    threads=$(status_field "$pid" Threads)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    local elapsed=$((t1 - t0))
    local tps="-"
    # The viewer and the game write one digest line per tick.
    [ "$name" != peer ] && tps=$(awk -v n=$((l1 - l0)) -v ms="$elapsed" 'BEGIN {printf "%.1f", n * 1000 / ms}')
    awk -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v hz="$hz" -v ms="$elapsed" -v rss="$rss" -v th="$threads" \
        -v map="$mapped" -v tps="$tps" \
        'BEGIN {printf "%.1f %.1f %d %d %d %s\n", c * 100000 / hz / ms, x * 100000 / hz / ms, rss, th, map, tps}' \
        >>"$work/$name"
}

for round in $(seq "$rounds"); do
    echo "round $round of $rounds" >&2
    measure viewer '^zorbrix-view$' stdbuf -oL "$viewer" "$pack" --autoplay --level 1 --ticks 1000000 --digest-every-tick
    sleep 0.5
    measure game '^Zorbrix' stdbuf -oL "$game" --window --autoplay "$(basename "$pack")" --digest-every-tick
    # The game's log names its presentation path.
    cat "$work/data/zorbrix/"*.[Ll]og 2>/dev/null | grep -m1 "Video" | sed "s/.*message '\([a-z]*\)'.*/\1/" >"$work/path" || true
    sleep 0.5
    measure peer 'LBreakout2' "$peer"
    sleep 0.5
done

# min and median of column C of a file
stat_of() {
    sort -g -k"$2","$2" "$1" | awk -v c="$2" '{v[NR] = $c} END {
        if (v[1] == "-") { print "- -"; exit }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        print v[1], m }'
}
echo
echo "peer:    $peer at its menu; $rounds interleaved rounds of ${seconds} s on Xvfb $DISPLAY"
row() {
    local who=$1 label=$2 col=$3
    read -r zmin zmed <<<"$(stat_of "$work/$who" "$col")"
    read -r pmin pmed <<<"$(stat_of "$work/peer" "$col")"
    local ratio="-"
    if [ "$pmin" != "-" ] && [ "$zmin" != "-" ]; then
        ratio=$(awk -v a="$zmin" -v b="$zmed" -v c="$pmin" -v d="$pmed" \
            'BEGIN {printf "%s / %s", (c > 0 ? sprintf("%.2f", a / c) : "-"), (d > 0 ? sprintf("%.2f", b / d) : "-")}')
    fi
    printf '%-22s %17s %17s %15s\n' "$label" "$zmin / $zmed" "$pmin / $pmed" "$ratio"
}
table() {
    local who=$1
    printf '%-22s %17s %17s %15s\n' "figure (min / median)" "Zorbrix" "peer" "ratio"
    row "$who" "CPU %" 1
    row "$who" "Xvfb CPU %" 2
    row "$who" "RSS KiB" 3
    row "$who" "threads" 4
    row "$who" "window mapped ms" 5
    row "$who" "ticks per second" 6
}
echo
echo "The game: $game --window --autoplay $(basename "$pack") (presenting through $(cat "$work/path" 2>/dev/null))"
table game
echo
echo "The level viewer: $viewer $pack --autoplay --level 1"
table viewer
