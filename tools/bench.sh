#!/bin/sh
# Measures the calculator and prints every figure beside its target: the
# engine's commands, the reading of a million-row capture, the music's CPU
# cost and underruns, the delay from a key to its note in the output, and
# the start-up time
# and memory of build/adsr555 beside an empty Qt dialog (under a private Xvfb).
#
#   tools/bench.sh              the figures to quote (about 4 minutes)
#   tools/bench.sh --quick      a short check that every benchmark runs
#   tools/bench.sh --long-play  also plays each tune in real time for 10 minutes
#
# The machine is shared and noisy: the script quotes medians and ratios. It
# builds build/ as tools/run-tests.sh does (the shipped configuration).
# Exit status 1 when a target is missed.
set -eu
cd "$(dirname "$0")/.."
build=${ADSR555_BENCH_BUILD:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j 2 --target adsr555 engine_bench capture_bench music_bench key_latency_bench empty_dialog startup_probe
exec python3 bench/run_benchmarks.py "$build" "$@"
