#!/bin/sh
# Sets up the machine, builds Zorbrix and starts it on the bundled demo content.
# Extra arguments go to the game (for example --window, or --headless --ticks 100 --snapshot out.png).
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "${JOBS:-$(nproc)}"
exec ./build/bin/zorbrix "$@"
