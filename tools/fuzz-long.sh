#!/bin/sh
# A deep fuzzing run, on demand: every fuzz target for MINUTES minutes (30
# unless given), as many at once as there are cores, then what the runs found
# merged into the committed corpus (fuzz/corpus/<target>/), minimised. Review
# and commit what changed there: CI's one-minute runs start from it.
#
#   tools/fuzz-long.sh                     30 minutes per target
#   tools/fuzz-long.sh 240                 four hours per target
#   tools/fuzz-long.sh 10 calc_script_fuzz
#
# A fault stops nothing else: the script ends with status 1 and the input is
# in build-fuzz/artifacts/<target>/ (see tools/fuzz.sh).
set -eu
cd "$(dirname "$0")/.."
minutes=30
case "${1:-}" in
'' | *[!0-9]*) ;;
*) minutes=$1; shift ;;
esac
cores=$(nproc 2>/dev/null || echo 2)
exec tools/fuzz.sh --time $((minutes * 60)) --parallel "$cores" --grow "$@"
