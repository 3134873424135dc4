#!/usr/bin/env bash
# Builds and runs every test: the unit tests and the Octave end-to-end tests, the unit tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and ardelfit built on the
# LAPACK back-end with its Octave tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/dependencies.sh"

echo "== main build: unit and Octave tests"
bash "$root/scripts/build.sh" "$root/build" -DSOM_BUILD_BENCHMARKS=ON
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
bash "$root/scripts/build.sh" "$root/build-sanitize" -DSOM_SANITIZE=ON -DSOM_BUILD_MEX=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs" -L unit

echo "== ardelfit on the LAPACK back-end"
bash "$root/scripts/build.sh" "$root/build-lapack" -DSOM_ARDELFIT_BACKEND=LAPACK
ctest --test-dir "$root/build-lapack" --output-on-failure -j "$jobs" -R ardel
