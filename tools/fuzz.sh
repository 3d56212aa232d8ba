#!/bin/sh
# Builds the fuzz targets with Clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz/) and runs each in turn.
#
#   tools/fuzz.sh                       every target for 60 seconds
#   tools/fuzz.sh --time 3600           every target for an hour
#   tools/fuzz.sh --runs 5000           every target for 5000 inputs (CI)
#   tools/fuzz.sh --time 600 parse_value_fuzz module_load_fuzz
#
# Inputs that grow coverage are kept in build-fuzz/corpus/<target>/ and reused
# by the next run; the committed seeds stay as they are. A crash leaves its
# input in build-fuzz/artifacts/<target>/ and ends the script with status 1:
# replay it with build-fuzz/<target> <file>, fix the fault, and copy the input
# to fuzz/regressions/<target>/ so that every build replays it from then on.
set -eu
cd "$(dirname "$0")/.."

budget="-max_total_time=60"
while [ $# -gt 0 ]; do
  case "$1" in
  --time) budget="-max_total_time=$2"; shift 2 ;;
  --runs) budget="-runs=$2"; shift 2 ;;
  -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
  --*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
  *) break ;;
  esac
done
targets=${*:-"parse_value_fuzz engine_passes_fuzz calc_script_fuzz resource_file_fuzz module_load_fuzz"}

build=build-fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DADSR555_SANITIZE=ON -DADSR555_FUZZ=ON \
  -DADSR555_COMPONENTS="engine;resources;musiclib;tools;fuzz" >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j 2 --target $targets

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
status=0
for target in $targets; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  seeds="fuzz/seeds/$target"
  [ -d "fuzz/regressions/$target" ] && seeds="$seeds fuzz/regressions/$target"
  [ "$target" = module_load_fuzz ] && seeds="$seeds resources/tunes"
  echo "== $target ($budget)"
  # shellcheck disable=SC2086
  if ! "$build/$target" $budget -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$corpus" $seeds 2>"$build/$target.log"; then
    echo "$target: FAULT FOUND, see $build/$target.log and $artifacts/" >&2
    tail -40 "$build/$target.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/$target.log" || true
  fi
done
exit $status
