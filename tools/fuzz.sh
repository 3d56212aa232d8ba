#!/bin/sh
# Builds the fuzz targets with Clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz/) and runs each for a time.
#
#   tools/fuzz.sh                         every target for 60 seconds
#   tools/fuzz.sh --time 600 calc_script_fuzz engine_passes_fuzz
#   tools/fuzz.sh --runs 300 module_load_fuzz
#   tools/fuzz.sh --time 1800 --parallel 2 --grow   a deep run (tools/fuzz-long.sh)
#
#   --time SECONDS  how long each target runs (60 unless given)
#   --runs N        how many inputs each target runs, instead of a time
#   --parallel N    how many targets run at once (1 unless given)
#   --grow          then merge what the run found into fuzz/corpus/<target>/
#
# Each target starts from its seeds (fuzz/seeds/<target>/), the inputs of past
# faults (fuzz/regressions/<target>/) and the committed corpus
# (fuzz/corpus/<target>/, inputs that reach what the seeds do not). What a run
# finds is kept in build-fuzz/corpus/<target>/ and reused by the next run; with
# --grow it is merged into the committed corpus, minimised with libFuzzer's
# -merge=1 (only inputs that reach new code are kept, the smallest first).
#
# A crash leaves its input in build-fuzz/artifacts/<target>/ and ends the
# script with status 1: replay it with build-fuzz/<target> <file>, fix the
# fault, and copy the input to fuzz/regressions/<target>/ so that every build
# replays it from then on (ctest's <target>_replay).
set -eu
cd "$(dirname "$0")/.."

budget="-max_total_time=60"
parallel=1
grow=false
while [ $# -gt 0 ]; do
  case "$1" in
  --time) budget="-max_total_time=$2"; shift 2 ;;
  --runs) budget="-runs=$2"; shift 2 ;;
  --parallel) parallel=$2; shift 2 ;;
  --grow) grow=true; shift ;;
  -h|--help) sed -n '2,26p' "$0"; exit 0 ;;
  --*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
  *) break ;;
  esac
done
targets=${*:-"parse_value_fuzz engine_passes_fuzz calc_script_fuzz resource_file_fuzz capture_read_fuzz module_load_fuzz"}

build="build-fuzz"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DADSR555_SANITIZE=ON -DADSR555_FUZZ=ON \
  -DADSR555_COMPONENTS="engine;capture;resources;musiclib;calc;fuzz" >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j 2 --target $targets

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1

# The inputs every run of a target starts from, besides what earlier runs found.
starting_inputs() {
  inputs="fuzz/seeds/$1"
  for dir in "fuzz/regressions/$1" "fuzz/corpus/$1"; do
    [ -d "$dir" ] && inputs="$inputs $dir"
  done
  [ "$1" = module_load_fuzz ] && inputs="$inputs resources/tunes"
  echo "$inputs"
}

# Runs one target; its outcome goes to build-fuzz/<target>.status.
run_target() {
  target=$1
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  # The script target's scripts name files: the target writes none, but it
  # runs in a folder of its own all the same.
  # shellcheck disable=SC2046,SC2086
  if (cd "$artifacts" && exec "../../$target" $budget -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix=./ "../../corpus/$target" \
      $(for dir in $(starting_inputs "$target"); do echo "../../../$dir"; done)) \
      2>"$build/$target.log"; then
    echo ok >"$build/$target.status"
  else
    echo fault >"$build/$target.status"
  fi
}

# Replaces the committed corpus by a minimal one: the inputs of the committed
# corpus and of build-fuzz/corpus that reach code that neither the seeds, the
# regressions nor a smaller input already reach. Edges only, not how often
# each runs (-use_counters=0): a few hundred inputs instead of thousands, and
# a minute's fuzzing from them finds the counts again.
grow_corpus() {
  target=$1
  merged="$build/merge/$target"
  rm -rf "$merged" && mkdir -p "$merged"
  known=$(starting_inputs "$target" | sed "s|fuzz/corpus/$target||")
  # shellcheck disable=SC2086
  for dir in $known; do cp "$dir"/* "$merged"/ 2>/dev/null || true; done
  ls "$merged" >"$build/merge/$target.known"
  # shellcheck disable=SC2046
  "$build/$target" -merge=1 -use_counters=0 -timeout=20 -rss_limit_mb=2048 "$merged" \
    $(ls -d "fuzz/corpus/$target" 2>/dev/null) "$build/corpus/$target" \
    2>"$build/$target.merge.log"
  (cd "$merged" && xargs rm -f <"../$target.known")
  mkdir -p "fuzz/corpus/$target"
  rm -f "fuzz/corpus/$target"/*
  cp "$merged"/* "fuzz/corpus/$target"/ 2>/dev/null || true
  echo "$target: fuzz/corpus/$target holds $(find "fuzz/corpus/$target" -type f | wc -l) inputs," \
    "$(find "fuzz/corpus/$target" -type f -exec cat {} + | wc -c) bytes"
}

status=0
# shellcheck disable=SC2086
set -- $targets
while [ $# -gt 0 ]; do
  batch="" size=0
  while [ $# -gt 0 ] && [ "$size" -lt "$parallel" ]; do
    batch="$batch $1" size=$((size + 1))
    shift
  done
  for target in $batch; do
    echo "== $target ($budget)"
    rm -f "$build/$target.status"
    run_target "$target" &
  done
  wait
  for target in $batch; do
    if [ "$(cat "$build/$target.status" 2>/dev/null)" != ok ]; then
      echo "$target: FAULT FOUND, see $build/$target.log and $build/artifacts/$target/" >&2
      tail -40 "$build/$target.log" >&2
      status=1
    else
      echo "$target: $(grep -E '^Done' "$build/$target.log" || echo 'no fault')"
      if $grow; then grow_corpus "$target"; fi
    fi
  done
done
exit $status
