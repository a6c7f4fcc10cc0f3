#!/bin/sh
# Fails, naming the files, when a C or C++ source of the repository is not formatted with the
# repository's .clang-format. `scripts/check-format.sh --fix` formats them instead.
set -eu
cd "$(dirname "$0")/.."
fix=0
case "${1:-}" in
--fix) fix=1 ;;
--help | -h)
    echo "usage: check-format.sh [--fix]"
    exit 0
    ;;
"") ;;
*)
    echo "check-format.sh: unknown argument '$1' (allowed: --fix, --help)" >&2
    exit 64
    ;;
esac
files=$(git ls-files '*.c' '*.cpp' '*.h')
if [ "$fix" -eq 1 ]; then
    # shellcheck disable=SC2086
    clang-format -i $files
    exit 0
fi
bad=""
for f in $files; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad="$bad $f"
done
if [ -n "$bad" ]; then
    echo "not formatted with .clang-format (run scripts/check-format.sh --fix):" >&2
    for f in $bad; do echo "  $f" >&2; done
    exit 1
fi
echo "every source file is formatted"
