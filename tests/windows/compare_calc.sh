#!/bin/sh
# adsr555-calc.exe under Wine against the Linux adsr555-calc: the same standard
# output (byte for byte but for numbers' last bits, see same_files.py) and
# standard error, the same exit status and the same files written, on every script of the calculator's tests and on the command
# line's own cases; "measure" on a capture that CAPTURE_WRITER (the Linux
# tests' write_r7_off_capture) writes from the project's own simulation.
#   tests/windows/compare_calc.sh LINUX_CALC WINDOWS_CALC_EXE CAPTURE_WRITER
set -eu
linux=$(realpath "$1")
windows=$(realpath "$2")
capture_writer=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../windows/wine-run
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
cases=0

# Each program runs in a copy of the scripts' folder of its own, so that a
# script named on the command line is the same relative path for both, and
# the files that scripts write can be compared afterwards.
mkdir -p "$scratch/linux" "$scratch/windows"
cp "$here"/calc_scripts/* "$scratch/linux/"
for seed in "$here"/../../fuzz/seeds/calc_script_fuzz/*; do
  cp "$seed" "$scratch/linux/seed_$(basename "$seed")"
done
scripts=$(ls "$scratch/linux")
# The capture that the "measure" script reads, under a plain name and an
# accented one: the same bytes for both programs.
"$capture_writer" "$scratch/linux/capture_r7.csv"
cp "$scratch/linux/capture_r7.csv" "$scratch/linux/capture_r7_relevée.csv"
cp "$scratch/linux/"* "$scratch/windows/"

# The scripts whose output holds a capture's fit.
fitted_scripts="measure"

# One case: a name, a file for standard input, then the arguments.
compare() {
  name=$1 input=$2
  shift 2
  cases=$((cases + 1))
  status_l=0 status_w=0
  (cd "$scratch/linux" && "$linux" "$@" <"$input" >"$scratch/out.l" 2>"$scratch/err.l") || status_l=$?
  (cd "$scratch/windows" && "$wine_run" "$windows" "$@" <"$input" >"$scratch/out.w" 2>"$scratch/err.w") \
    || status_w=$?
  same_out=0 note=
  # A script that measures a capture prints fitted figures (see same_files.py).
  text=--text
  case " $fitted_scripts " in *" $input "*) text=--fitted-text ;; esac
  cmp -s "$scratch/out.l" "$scratch/out.w" \
    || note=$(python3 "$here/same_files.py" $text "$scratch/out.l" "$scratch/out.w") || same_out=1
  [ -z "$note" ] || echo "$name: $note"
  if [ "$same_out" != 0 ] || ! cmp -s "$scratch/err.l" "$scratch/err.w" \
    || [ "$status_l" != "$status_w" ]; then
    failures=$((failures + 1))
    echo "FAIL: $name (exit status $status_l on Linux, $status_w on Windows)"
    diff "$scratch/out.l" "$scratch/out.w" | head -n 10 || true
    diff "$scratch/err.l" "$scratch/err.w" | head -n 10 || true
  fi
}

for script in $scripts; do
  # Scripts that write files name them relative to where they run.
  compare "$script on standard input" "$script"
done
# Names no Windows code page holds, opened and named back in UTF-8.
for script_name in łódź.txt ωmega.txt; do
  cp "$scratch/linux/level2" "$scratch/linux/$script_name"
  cp "$scratch/linux/level2" "$scratch/windows/$script_name"
  compare "a script named $script_name" /dev/null "$script_name"
  rm "$scratch/linux/$script_name" "$scratch/windows/$script_name"
done
compare "a missing script with an accent" /dev/null absent_é.txt
compare "a script named" /dev/null worked_example_verified
compare "a script after --" /dev/null -- level2
compare "standard input as -" level2 -
compare "a missing script" /dev/null no_such_script
compare "--help" /dev/null --help
compare "--version" /dev/null --version
compare "an unknown option" /dev/null --frobnicate
compare "two scripts" /dev/null level2 crlf_lines

# The files the scripts wrote (see same_files.py for the one allowance).
cases=$((cases + 1))
if ! python3 "$here/same_files.py" "$scratch/linux" "$scratch/windows"; then
  failures=$((failures + 1))
  echo "FAIL: the files written differ"
fi
written=$(ls "$scratch/linux" | grep -v '^capture_r7' | grep -c '\.\(csv\|svg\)$' || true)
[ "$written" -gt 0 ] || { failures=$((failures + 1)); echo "FAIL: no script wrote a file"; }

echo "adsr555-calc.exe: $((cases - failures)) of $cases cases as on Linux"
[ "$failures" -eq 0 ]
