#!/bin/sh
# Installs what is missing, builds, and runs every test twice: once as shipped,
# once built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -DADSR555_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# The fuzz targets, built with libFuzzer: each reader of text and bytes for a
# minute, from its seeds, past faults and the committed corpus; the module
# loader, which decodes and mixes every input, for 300 inputs. About 6 minutes
# in all; tools/fuzz-long.sh runs them for longer.
tools/fuzz.sh --time 60 parse_value_fuzz engine_passes_fuzz calc_script_fuzz resource_file_fuzz capture_read_fuzz
tools/fuzz.sh --runs 300 module_load_fuzz

# The engine's tests once more, built by Clang (in the fuzz build): the
# Monte Carlo's pinned figures must come out the same from either compiler.
cmake --build build-fuzz -j "$jobs" --target engine_tests
build-fuzz/engine_tests --gtest_brief=1

# The Windows programs, cross-built, their tests under Wine, and the zip for
# Windows users (the libraries they are built with are built once and cached).
tools/build-windows.sh --check
tools/build-windows.sh --zip
