#!/bin/sh
# Builds and runs every benchmark program and prints its figures.
set -eu
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "${JOBS:-$(nproc)}"
for bench in build/bench/*; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bench" "$@"
done
