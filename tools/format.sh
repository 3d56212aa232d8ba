#!/bin/sh
# Formats C++ sources as .clang-format says, braces and all: the files named,
# or every C++ source git tracks. clang-format 15 or later (Debian's
# clang-format-15): the brace policy is not in the ones before.
#
#   tools/format.sh [FILE...]          rewrite them in place
#   tools/format.sh --check [FILE...]  say which are not formatted; exit 1 if any
set -eu
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-15}
mode="-i"
if [ "${1:-}" = "--check" ]; then
  mode="--dry-run -Werror"
  shift
fi
if [ "$#" -eq 0 ]; then
  git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 "$format" $mode
else
  "$format" $mode "$@"
fi
