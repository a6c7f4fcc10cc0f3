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
# One clang-format for every file: starting it once per file takes longer than the formatting.
# shellcheck disable=SC2086
if report=$(clang-format --dry-run --Werror $files 2>&1); then
    echo "every source file is formatted"
    exit 0
fi
bad=$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | uniq)
if [ -z "$bad" ]; then
    printf '%s\n' "$report" >&2
    echo "check-format.sh: clang-format failed" >&2
    exit 1
fi
echo "not formatted with .clang-format (run scripts/check-format.sh --fix):" >&2
for f in $bad; do echo "  $f" >&2; done
exit 1
