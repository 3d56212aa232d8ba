#!/bin/sh
# adsr555-calc.exe under Wine against the Linux adsr555-calc: the same standard
# output and standard error, byte for byte, and the same exit status, on every
# script of the calculator's tests and on the command line's own cases.
#   tests/windows/compare_calc.sh LINUX_CALC WINDOWS_CALC_EXE
set -eu
linux=$(realpath "$1")
windows=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../windows/wine-run
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
cases=0

# One case: a name, a file for standard input, then the arguments. Both run in
# the scripts' folder, so that a script named on the command line is the same
# relative path for both.
compare() {
  name=$1 input=$2
  shift 2
  cases=$((cases + 1))
  status_l=0 status_w=0
  (cd "$scripts" && "$linux" "$@" <"$input" >"$scratch/out.l" 2>"$scratch/err.l") || status_l=$?
  (cd "$scripts" && "$wine_run" "$windows" "$@" <"$input" >"$scratch/out.w" 2>"$scratch/err.w") || status_w=$?
  if ! cmp -s "$scratch/out.l" "$scratch/out.w" || ! cmp -s "$scratch/err.l" "$scratch/err.w" \
    || [ "$status_l" != "$status_w" ]; then
    failures=$((failures + 1))
    echo "FAIL: $name (exit status $status_l on Linux, $status_w on Windows)"
    diff "$scratch/out.l" "$scratch/out.w" | head -n 10 || true
    diff "$scratch/err.l" "$scratch/err.w" | head -n 10 || true
  fi
}

scripts=$here/calc_scripts
for script in "$scripts"/* "$here"/../../fuzz/seeds/calc_script_fuzz/*; do
  compare "$(basename "$script") on standard input" "$script"
done
compare "a script named" /dev/null worked_example_verified
compare "a script after --" /dev/null -- level2
compare "standard input as -" "$scripts/level2" -
compare "a missing script" /dev/null no_such_script
compare "--help" /dev/null --help
compare "--version" /dev/null --version
compare "an unknown option" /dev/null --frobnicate
compare "two scripts" /dev/null level2 crlf_lines

echo "adsr555-calc.exe: $((cases - failures)) of $cases cases as on Linux"
[ "$failures" -eq 0 ]
